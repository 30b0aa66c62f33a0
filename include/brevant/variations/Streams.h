#pragma once

// Lists of variations and of selections as indented JSON text; see
// <brevant/foundation/Streams.h> for the format and the failures.

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include <brevant/Export.h>

namespace Brevant {

class StudyVariation;
class VariationSelection;

namespace Impl {

/// Writes {"_study_variations": [...]}.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::vector<std::shared_ptr<StudyVariation>>& list);
/// Appends the variations of a "_study_variations" document to `list`.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::vector<std::shared_ptr<StudyVariation>>& list);

/// Writes {"_variation_selections": [...]}.
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::vector<std::shared_ptr<VariationSelection>>& list);
/// Appends the selections of a "_variation_selections" document to `list`.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::vector<std::shared_ptr<VariationSelection>>& list);

}  // namespace Impl
}  // namespace Brevant
