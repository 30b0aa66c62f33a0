#pragma once

// Finding the selections of the study case that a run's selection names.

#include <memory>
#include <vector>

#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationSelection.h>

namespace Brevant::Impl {

/// The selections of the first case whose option the selection's composed
/// GUID names (its first part the option list's GUID, its third the option
/// key). Empty when the GUID has fewer than three parts, or when the first
/// case the one-entry filter admits does not hold that option: a GUID that
/// names no option of the variations never stands for another case. Only
/// the first case is built.
std::vector<std::shared_ptr<Brevant::VariationSelection>> findCaseSelections(
    const std::vector<std::shared_ptr<Brevant::StudyVariation>>& variations,
    const Brevant::VariationSelection& selection);

}  // namespace Brevant::Impl
