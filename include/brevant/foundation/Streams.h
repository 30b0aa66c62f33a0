#pragma once

/// \file
/// Writing entities and lists of entities as indented JSON text, and reading
/// them back through the class registry. A list travels as a one-member
/// object whose key names the list. Writers raise `std::invalid_argument` for
/// a null entity or element and write nothing then; readers let the JSON
/// library's parse errors pass and raise `Exception` 13 for registry failures.

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include <brevant/Export.h>

namespace Brevant {

class ParameterValue;

namespace Impl {

/// Writes {"_parameter_values": [...]}.
BREVANT_API std::ostream& serialize(
    std::ostream& os, const std::vector<std::shared_ptr<Brevant::ParameterValue>>& list);
/// Appends the elements of a "_parameter_values" document to `list`.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::vector<std::shared_ptr<Brevant::ParameterValue>>& list);

}  // namespace Impl
}  // namespace Brevant
