#pragma once

/// \file
/// Depth-first walks over a variation tree and over a selection tree. Every
/// callback may be empty. Each step of the walk gets its own copies of the
/// callbacks from the step above it, so state held inside a callback object
/// flows down the walk and never back up. Lists are fetched when the walk
/// reaches them. A tree that contains itself on the walked path (an option
/// list reachable from its own options, a selection among its own dependent
/// selections) raises `std::logic_error`; the same object in several
/// branches is fine. A variation tree nested deeper than 127 option lists,
/// or a selection tree deeper than 252 option selections, raises
/// `std::length_error` when the walk reaches the level past the bound.

#include <functional>
#include <memory>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariation.h>
#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/VariationSelection.h>

namespace Brevant {

/// Calls `onVariation` for every variation at every depth, then, for an option
/// list, `onParameterValue` for each value of each option followed by the
/// option's dependent variations; for a parameter variation `onParameterVariation`.
BREVANT_API void visitStudyVariations(
    std::vector<std::shared_ptr<StudyVariation>> variations,
    std::function<void(std::shared_ptr<StudyVariation>)> onVariation,
    std::function<void(std::shared_ptr<ParameterValue>)> onParameterValue,
    std::function<void(std::shared_ptr<ParameterVariation>)> onParameterVariation);

/// Calls `onSelection` for every selection, then `onOptionSelection` for an
/// option selection (followed by its dependent selections) or
/// `onValueSelection` for a parameter-value selection; the first callback
/// that returns true ends the whole walk.
BREVANT_API void visitVariationSelection(
    std::vector<std::shared_ptr<VariationSelection>> selections,
    std::function<bool(std::shared_ptr<VariationOptionSelection>)> onOptionSelection,
    std::function<bool(std::shared_ptr<ParameterValueSelection>)> onValueSelection,
    std::function<bool(std::shared_ptr<VariationSelection>)> onSelection);

}  // namespace Brevant
