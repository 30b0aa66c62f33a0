// Depth-first walks over variations and selections. Each step takes the
// callbacks by value, so it works on its own copies made from its parent's.
#include <brevant/variations/Visitors.h>

#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>

#include "foundation/WalkPath.h"
#include "variations/VariationKinds.h"

namespace Brevant {

// NOLINTBEGIN(performance-unnecessary-value-param): by value on purpose, see above
namespace Impl {

using OnVariation = std::function<void(std::shared_ptr<Brevant::StudyVariation>)>;
using OnParameterValue = std::function<void(std::shared_ptr<Brevant::ParameterValue>)>;
using OnParameterVariation = std::function<void(std::shared_ptr<Brevant::ParameterVariation>)>;
using OnOptionSelection = std::function<bool(std::shared_ptr<Brevant::VariationOptionSelection>)>;
using OnValueSelection = std::function<bool(std::shared_ptr<Brevant::ParameterValueSelection>)>;
using OnSelection = std::function<bool(std::shared_ptr<Brevant::VariationSelection>)>;

// Declared ahead because the walk is mutually recursive: a variation leads to a list, the list to
// its options, and an option back to its dependent variations.
void visitStudyVariation(const std::shared_ptr<Brevant::StudyVariation>& variation,
                         OnVariation onVariation, OnParameterValue onParameterValue,
                         OnParameterVariation onParameterVariation, WalkPath& path);

// Reports the option's own parameter values before going down into its dependents. The callbacks
// are copied at each step, but the path is one object passed by reference, so that deeper levels
// see the lists entered above them.
void visitVariationOption(const std::shared_ptr<Brevant::VariationOption>& option,
                          OnVariation onVariation, OnParameterValue onParameterValue,
                          OnParameterVariation onParameterVariation, WalkPath& path) {
  if (!option) return;
  // An empty callback must not be called, as that would throw `std::bad_function_call`. The
  // dependents are walked all the same, since the other callbacks may still have something to
  // receive there.
  if (onParameterValue) {
    for (const auto& value : option->getParameterValues()) onParameterValue(value);
  }
  for (const auto& dependent : option->getDependentVariations()) {
    visitStudyVariation(dependent, onVariation, onParameterValue, onParameterVariation, path);
  }
}

// Makes no path entry, because its caller has already entered the list and keeps the entry until
// this returns.
void visitVariationOptionList(const std::shared_ptr<Brevant::VariationOptionList>& list,
                              OnVariation onVariation, OnParameterValue onParameterValue,
                              OnParameterVariation onParameterVariation, WalkPath& path) {
  for (const auto& option : list->getOptions()) {
    visitVariationOption(option, onVariation, onParameterValue, onParameterVariation, path);
  }
}

// Reports a parent before what lies below it. For a list L whose option holds value V and
// dependent parameter variation P, the calls are onVariation(L), onParameterValue(V),
// onVariation(P), onParameterVariation(P).
void visitStudyVariation(const std::shared_ptr<Brevant::StudyVariation>& variation,
                         OnVariation onVariation, OnParameterValue onParameterValue,
                         OnParameterVariation onParameterVariation, WalkPath& path) {
  const auto visitOptionList = [&](const std::shared_ptr<Brevant::VariationOptionList>& list) {
    // Made before the callback runs, so a list met again below itself is refused without being
    // reported a second time. The entry lasts as long as this lambda, so the same list in two
    // separate branches is no cycle.
    const PathEntry entry(
        path, list.get(),
        [&list] {
          return "visitStudyVariations: the variation tree contains itself: option list '" +
                 list->getGUID() + "' is reachable from its own options";
        },
        WalkedTree::Variations);
    if (onVariation) onVariation(variation);
    visitVariationOptionList(list, onVariation, onParameterValue, onParameterVariation, path);
  };
  // The general callback comes first, then the specific one. With an empty pointer, the variation
  // is reported through `onVariation` alone.
  const auto visitLeaf = [&](std::shared_ptr<Brevant::ParameterVariation> parameterVariation) {
    if (onVariation) onVariation(variation);
    if (onParameterVariation && parameterVariation) {
      onParameterVariation(std::move(parameterVariation));
    }
  };
  // Any other parameter variation, of a class of the host's own, counts as one too.
  visitKind(
      variation, visitOptionList, visitLeaf, visitLeaf,
      [&visitLeaf, &onParameterVariation](const std::shared_ptr<Brevant::StudyVariation>& other) {
        // The cast matters only to `onParameterVariation`, so it is skipped when that callback is
        // absent. If the cast fails, the empty pointer still lets `onVariation` hear of the
        // variation.
        visitLeaf(onParameterVariation
                      ? std::dynamic_pointer_cast<Brevant::ParameterVariation>(other)
                      : nullptr);
      });
}

// True means stop, and it passes up through all levels. If a callback returns true for B, the
// first of A's dependents B and C, then C is never visited and the caller drops the remaining
// roots too.
bool visitSelection(const std::shared_ptr<Brevant::VariationSelection>& selection,
                    OnOptionSelection onOptionSelection, OnValueSelection onValueSelection,
                    OnSelection onSelection, WalkPath& path) {
  const auto option = std::dynamic_pointer_cast<Brevant::VariationOptionSelection>(selection);
  if (option) {
    const PathEntry entry(
        path, option.get(),
        [&option] {
          return "visitVariationSelection: the selection tree contains itself: selection '" +
                 option->getGUID() + "' is reachable from its own dependent selections";
        },
        WalkedTree::Selections);
    // The general callback is asked first; if it stops the walk, the specific one is not called
    // for this selection.
    if (onSelection && onSelection(selection)) return true;
    if (onOptionSelection && onOptionSelection(option)) return true;
    for (const auto& dependent : option->getDependentSelections()) {
      if (visitSelection(dependent, onOptionSelection, onValueSelection, onSelection, path)) {
        return true;
      }
    }
    return false;
  }
  // Whatever is not an option selection arrives here, an empty pointer included: `onSelection`
  // receives it as it is, and the cast below then yields nothing.
  if (onSelection && onSelection(selection)) return true;
  if (auto value = std::dynamic_pointer_cast<Brevant::ParameterValueSelection>(selection)) {
    // Without a callback the answer is false, which lets the walk go on to the next selection.
    return onValueSelection ? onValueSelection(std::move(value)) : false;
  }
  return false;
}

}  // namespace Impl

void visitStudyVariations(
    std::vector<std::shared_ptr<StudyVariation>> variations,
    std::function<void(std::shared_ptr<StudyVariation>)> onVariation,
    std::function<void(std::shared_ptr<ParameterValue>)> onParameterValue,
    std::function<void(std::shared_ptr<ParameterVariation>)> onParameterVariation) {
  // With no callback to call, the tree is not walked at all, so a cycle in it raises nothing
  // either.
  if (!onVariation && !onParameterValue && !onParameterVariation) return;
  Impl::WalkPath path;
  for (const auto& variation : variations) {
    Impl::visitStudyVariation(variation, onVariation, onParameterValue, onParameterVariation, path);
  }
}

void visitVariationSelection(
    std::vector<std::shared_ptr<VariationSelection>> selections,
    std::function<bool(std::shared_ptr<VariationOptionSelection>)> onOptionSelection,
    std::function<bool(std::shared_ptr<ParameterValueSelection>)> onValueSelection,
    std::function<bool(std::shared_ptr<VariationSelection>)> onSelection) {
  if (!onOptionSelection && !onValueSelection && !onSelection) return;
  // One path serves the roots in turn; it tracks what is open above the current selection, not
  // what has been visited, so a selection listed twice is reported twice.
  Impl::WalkPath path;
  for (const auto& selection : selections) {
    if (Impl::visitSelection(selection, onOptionSelection, onValueSelection, onSelection, path)) {
      return;
    }
  }
}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace Brevant
