#pragma once

// The one test of a variation's kind that every walk over a variation tree
// uses: an option list, a parameter list or a parameter range, tried in that
// order, so a class that is more than one of them counts as the first.

#include <memory>

#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/StudyVariation.h>
#include <brevant/variations/VariationOptionList.h>

namespace Brevant::Impl {

/// Calls the callback of the variation's kind with the variation cast to it;
/// a variation of any other kind, and an empty pointer, goes to `onOther`.
template <class OnOptions, class OnList, class OnRange, class OnOther>
void visitKind(const std::shared_ptr<Brevant::StudyVariation>& variation, OnOptions&& onOptions,
               OnList&& onList, OnRange&& onRange, OnOther&& onOther) {
  if (auto options = std::dynamic_pointer_cast<Brevant::VariationOptionList>(variation)) {
    onOptions(options);
  } else if (auto list = std::dynamic_pointer_cast<Brevant::ParameterVariationList>(variation)) {
    onList(list);
  } else if (auto range = std::dynamic_pointer_cast<Brevant::ParameterVariationRange>(variation)) {
    onRange(range);
  } else {
    onOther(variation);
  }
}

/// As above; a variation of any other kind is passed over.
template <class OnOptions, class OnList, class OnRange>
void visitKind(const std::shared_ptr<Brevant::StudyVariation>& variation, OnOptions&& onOptions,
               OnList&& onList, OnRange&& onRange) {
  visitKind(variation, onOptions, onList, onRange,
            [](const std::shared_ptr<Brevant::StudyVariation>&) {});
}

}  // namespace Brevant::Impl
