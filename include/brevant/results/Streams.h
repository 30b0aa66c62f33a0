#pragma once

// Local generation details and lists of load-case results as indented JSON
// text; see <brevant/foundation/Streams.h> for the format and the failures.

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include <brevant/Export.h>

namespace Brevant {

class LoadCaseResult;
class LocalGenerationDetails;

namespace Impl {

/// Writes the details' document.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::shared_ptr<LocalGenerationDetails>& entity);
/// Reads one document; a document of another class gives an empty pointer.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::shared_ptr<LocalGenerationDetails>& entity);

/// Writes {"_loadcase_results": [...]}.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::vector<std::shared_ptr<LoadCaseResult>>& list);
/// Appends the results of a "_loadcase_results" document to `list`.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::vector<std::shared_ptr<LoadCaseResult>>& list);

/// Writes {"_local_generation_details": [...]}.
BREVANT_API std::ostream& serialize(
    std::ostream& os, const std::vector<std::shared_ptr<LocalGenerationDetails>>& list);
/// Appends the details of a "_local_generation_details" document to `list`.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::vector<std::shared_ptr<LocalGenerationDetails>>& list);

}  // namespace Impl
}  // namespace Brevant
