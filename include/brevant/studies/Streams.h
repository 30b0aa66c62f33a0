#pragma once

// Writing client models as indented JSON text and reading them back through
// the class registry (see <brevant/foundation/Streams.h> for the format).

#include <istream>
#include <memory>
#include <ostream>

#include <brevant/Export.h>

namespace Brevant {

class ClientModel;

namespace Impl {

/// Writes the full document of the model's tree. Raises `std::invalid_argument`
/// for a null model.
BREVANT_API std::ostream& serialize(std::ostream& os, const std::shared_ptr<ClientModel>& model);
/// Reads one document; a document of another class gives an empty pointer.
BREVANT_API std::istream& deserialize(std::istream& is, std::shared_ptr<ClientModel>& model);

}  // namespace Impl
}  // namespace Brevant
