#pragma once

/// \file
/// Lists of variations and of selections as indented JSON text; see
/// <brevant/foundation/Streams.h> for the format and the failures. A writer
/// also raises what the entities' `toJSON` raises (a tree that contains
/// itself, or one nested deeper than its documents can hold) and then writes
/// nothing.

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include <brevant/Export.h>

namespace Brevant {

class StudyCase;
class StudyVariation;
class VariationOptionDetails;
class VariationSelection;

namespace Impl {

/// Writes {"_study_variations": [...]}.
BREVANT_API std::ostream& serialize(
    std::ostream& os, const std::vector<std::shared_ptr<Brevant::StudyVariation>>& list);
/// Appends the variations of a "_study_variations" document to `list`.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::vector<std::shared_ptr<Brevant::StudyVariation>>& list);

/// Writes {"_variation_selections": [...]}.
BREVANT_API std::ostream& serialize(
    std::ostream& os, const std::vector<std::shared_ptr<Brevant::VariationSelection>>& list);
/// Appends the selections of a "_variation_selections" document to `list`.
BREVANT_API std::istream& deserialize(
    std::istream& is, std::vector<std::shared_ptr<Brevant::VariationSelection>>& list);

/// Writes the case's document (a study result as its own class).
BREVANT_API std::ostream& serialize(std::ostream& os,
                                    const std::shared_ptr<Brevant::StudyCase>& entity);
/// Reads one case document; a document of another class gives an empty pointer.
BREVANT_API std::istream& deserialize(std::istream& is,
                                      std::shared_ptr<Brevant::StudyCase>& entity);

/// Writes {"_variation_details": [...]}.
BREVANT_API std::ostream& serialize(
    std::ostream& os, const std::vector<std::shared_ptr<Brevant::VariationOptionDetails>>& list);
/// Appends the records of a "_variation_details" document to `list`.
BREVANT_API std::istream& deserialize(
    std::istream& is, std::vector<std::shared_ptr<Brevant::VariationOptionDetails>>& list);

}  // namespace Impl
}  // namespace Brevant
