#pragma once

// Writing client models, study bases and study updates as indented JSON
// text and reading the first two back through the class registry (see
// <brevant/foundation/Streams.h> for the format). The element classes are named in full: inside
// `Impl` the short names would mean the implementation classes once their headers are in.

#include <istream>
#include <memory>
#include <ostream>

#include <brevant/Export.h>

namespace Brevant {

class ClientModel;
class GenerativeStudyBase;
class StudyUpdate;

namespace Impl {

/// Writes the full document of the model's tree. Raises `std::invalid_argument`
/// for a null model and what `ClientModel::toJSON` raises, writing nothing.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::shared_ptr<Brevant::ClientModel>& model);
/// Reads one document; a document of another class gives an empty pointer.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::shared_ptr<Brevant::ClientModel>& model);

/// Writes the document of the study's own class ("GenerativeStudyBase" for a
/// client study). Raises `std::invalid_argument` for a null study.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::shared_ptr<Brevant::GenerativeStudyBase>& study);
/// Reads one document; a cloud study base comes back as one, a document of
/// another class gives an empty pointer.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::shared_ptr<Brevant::GenerativeStudyBase>& study);

/// Writes the update's change set; there is no reader. Raises
/// `std::invalid_argument` for a null update.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::shared_ptr<Brevant::StudyUpdate>& update);

}  // namespace Impl
}  // namespace Brevant
