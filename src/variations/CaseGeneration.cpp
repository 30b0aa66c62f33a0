#include "variations/CaseGeneration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/impl/StudyCase.h>

#include "variations/ParameterVariationListAccess.h"

namespace Brevant::Impl {

namespace {

std::string quoted(const StudyVariation& variation) { return "'" + variation.getName() + "'"; }

std::uint64_t checkedProduct(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kMaxCases / a) {
    throw std::length_error("the variations give more than 2147483647 study cases");
  }
  return a * b;
}

std::uint64_t checkedSum(std::uint64_t a, std::uint64_t b) {
  if (a > kMaxCases - b) {
    throw std::length_error("the variations give more than 2147483647 study cases");
  }
  return a + b;
}

// The option lists on the path from the top to the current one: a list met
// again there closes a cycle. The same list may stand in several branches.
class PathGuard {
 public:
  PathGuard(std::vector<const VariationOptionList*>& path, const VariationOptionList& list)
      : path_(path) {
    if (std::find(path_.begin(), path_.end(), &list) != path_.end()) {
      throw std::logic_error("the variation tree has a cycle through option list '" +
                             list.getName() + "'");
    }
    path_.push_back(&list);
  }
  ~PathGuard() { path_.pop_back(); }
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  std::vector<const VariationOptionList*>& path_;
};

std::shared_ptr<ParameterVariation> requireParameter(
    const std::shared_ptr<ParameterVariation>& variation) {
  if (!variation->getParameter()) {
    throw std::invalid_argument("parameter variation " + quoted(*variation) + " has no parameter");
  }
  return variation;
}

double rangeBound(const std::shared_ptr<Value>& value, const char* which,
                  const StudyVariation& variation) {
  if (!value) {
    throw std::invalid_argument("range variation " + quoted(variation) + " has no " + which +
                                " value");
  }
  // The library's own conversion: a number of any kind, else type_error 302.
  return value->getJSON().get<double>();
}

// The values of a range: min, min + step, ... by repeated addition, max excluded.
std::vector<std::shared_ptr<Value>> stepRange(
    const std::shared_ptr<ParameterVariationRange>& range) {
  std::shared_ptr<Value> minValue, maxValue, stepValue;
  range->getRange(minValue, maxValue, stepValue);
  const double min = rangeBound(minValue, "min", *range);
  const double max = rangeBound(maxValue, "max", *range);
  const double step = rangeBound(stepValue, "step", *range);
  std::vector<std::shared_ptr<Value>> values;
  // Empty whatever its bounds are (NaN and infinities included), as an empty list.
  if (!(min < max)) return values;
  if (!std::isfinite(min) || !std::isfinite(max)) {
    throw std::invalid_argument("range variation " + quoted(*range) +
                                " has a bound that is not finite");
  }
  if (!std::isfinite(step) || !(step > 0.0)) {
    throw std::invalid_argument("range variation " + quoted(*range) +
                                " has a step that is not a positive finite number");
  }
  if ((max - min) / step >= static_cast<double>(kMaxCases)) {
    throw std::length_error("range variation " + quoted(*range) +
                            " gives more than 2147483647 values");
  }
  requireParameter(range);
  for (double v = min; v < max;) {
    values.push_back(Value::create(v));
    const double next = v + step;
    if (!(next > v)) {
      throw std::invalid_argument("range variation " + quoted(*range) +
                                  " has a step too small to advance from " + std::to_string(v));
    }
    v = next;
  }
  return values;
}

SelectionList listDimension(const std::shared_ptr<ParameterVariationList>& list) {
  const std::vector<std::shared_ptr<Value>> values = list->getValues();
  SelectionList dimension;
  if (values.empty()) return dimension;
  requireParameter(list);
  dimension.reserve(values.size());
  for (const auto& value : values)
    dimension.push_back(ParameterValueSelection::create(list, value));
  return dimension;
}

SelectionList rangeDimension(const std::shared_ptr<ParameterVariationRange>& range) {
  const std::vector<std::shared_ptr<Value>> values = stepRange(range);
  SelectionList dimension;
  dimension.reserve(values.size());
  for (const auto& value : values) {
    dimension.push_back(ParameterValueSelection::create(range, value));
  }
  return dimension;
}

std::uint64_t productSize(const std::vector<SelectionList>& dimensions) {
  if (dimensions.empty()) return 0;
  std::uint64_t size = 1;
  for (const auto& dimension : dimensions) size = checkedProduct(size, dimension.size());
  return size;
}

// Combination `index` of the dimensions, the first varying fastest.
void appendCombination(const std::vector<SelectionList>& dimensions, std::uint64_t index,
                       SelectionList& out) {
  for (const auto& dimension : dimensions) {
    out.push_back(dimension[index % dimension.size()]);
    index /= dimension.size();
  }
}

class Expander {
 public:
  Expander(const OptionFilter& filter, bool acceptAll) : filter_(filter), acceptAll_(acceptAll) {}

  // Sends an option list to the alternatives and a parameter variation to the dimensions.
  void dispatch(const std::shared_ptr<StudyVariation>& variation,
                std::vector<SelectionList>& alternatives, std::vector<SelectionList>& dimensions) {
    if (auto options = std::dynamic_pointer_cast<VariationOptionList>(variation)) {
      expandOptionList(options, alternatives);
    } else if (auto list = std::dynamic_pointer_cast<ParameterVariationList>(variation)) {
      SelectionList dimension = listDimension(list);
      if (!dimension.empty()) dimensions.push_back(std::move(dimension));
    } else if (auto range = std::dynamic_pointer_cast<ParameterVariationRange>(variation)) {
      SelectionList dimension = rangeDimension(range);
      if (!dimension.empty()) dimensions.push_back(std::move(dimension));
    }
  }

 private:
  void expandOptionList(const std::shared_ptr<VariationOptionList>& list,
                        std::vector<SelectionList>& alternatives) {
    const PathGuard guard(path_, *list);
    const std::vector<std::shared_ptr<VariationOption>> options = list->getOptions();
    const std::set<std::string>* admitted = nullptr;
    if (!acceptAll_) {
      const auto entry = filter_.find(list->getGUID());
      if (entry != filter_.end()) admitted = &entry->second;
    }
    for (const auto& option : options) {
      if (!option) continue;
      std::vector<SelectionList> nestedAlternatives;
      std::vector<SelectionList> nestedDimensions;
      for (const auto& dependent : option->getDependentVariations()) {
        dispatch(dependent, nestedAlternatives, nestedDimensions);
      }
      const bool isAdmitted = acceptAll_ || !nestedAlternatives.empty() ||
                              (admitted != nullptr && admitted->count(option->getID()) > 0);
      if (!isAdmitted) continue;

      std::vector<SelectionList> combinations;
      combineCaseSelections(nestedAlternatives, nestedDimensions, combinations);
      if (combinations.empty()) {
        countAlternative(alternatives);
        alternatives.push_back({VariationOptionSelection::create(list, option, SelectionList{})});
        continue;
      }
      for (const auto& combination : combinations) {
        countAlternative(alternatives);
        alternatives.push_back({VariationOptionSelection::create(list, option, combination)});
      }
    }
  }

  static void countAlternative(const std::vector<SelectionList>& alternatives) {
    (void)checkedSum(alternatives.size(), 1);
  }

  // Each alternative's selection, followed by each combination of the dimensions.
  static void combineCaseSelections(const std::vector<SelectionList>& alternatives,
                                    const std::vector<SelectionList>& dimensions,
                                    std::vector<SelectionList>& out) {
    const std::uint64_t combinations = productSize(dimensions);
    std::uint64_t total = combinations;
    if (!alternatives.empty()) {
      std::uint64_t selections = 0;
      for (const auto& alternative : alternatives)
        selections = checkedSum(selections, alternative.size());
      total = combinations == 0 ? selections : checkedProduct(selections, combinations);
    }
    total = checkedSum(total, out.size());
    out.reserve(total);
    if (alternatives.empty()) {
      for (std::uint64_t i = 0; i < combinations; ++i) {
        SelectionList combination;
        combination.reserve(dimensions.size());
        appendCombination(dimensions, i, combination);
        out.push_back(std::move(combination));
      }
      return;
    }
    for (const auto& alternative : alternatives) {
      for (const auto& selection : alternative) {
        if (combinations == 0) {
          out.push_back({selection});
          continue;
        }
        for (std::uint64_t i = 0; i < combinations; ++i) {
          SelectionList combined;
          combined.reserve(dimensions.size() + 1);
          combined.push_back(selection);
          appendCombination(dimensions, i, combined);
          out.push_back(std::move(combined));
        }
      }
    }
  }

  const OptionFilter& filter_;
  const bool acceptAll_;
  std::vector<const VariationOptionList*> path_;
};

// Every selection one variation offers, without combining: options keyed by name.
class FlatLister {
 public:
  FlatLister(const OptionFilter& filter, bool acceptAll) : filter_(filter), acceptAll_(acceptAll) {}

  void list(const std::shared_ptr<StudyVariation>& variation, SelectionList& out) {
    if (auto options = std::dynamic_pointer_cast<VariationOptionList>(variation)) {
      listOptions(options, out);
    } else if (auto values = std::dynamic_pointer_cast<ParameterVariationList>(variation)) {
      SelectionList dimension = listDimension(values);
      out.insert(out.end(), dimension.begin(), dimension.end());
    } else if (auto range = std::dynamic_pointer_cast<ParameterVariationRange>(variation)) {
      SelectionList dimension = rangeDimension(range);
      out.insert(out.end(), dimension.begin(), dimension.end());
    }
  }

 private:
  void listOptions(const std::shared_ptr<VariationOptionList>& list, SelectionList& out) {
    const PathGuard guard(path_, *list);
    const std::set<std::string>* admitted = nullptr;
    if (!acceptAll_) {
      const auto entry = filter_.find(list->getGUID());
      if (entry != filter_.end()) admitted = &entry->second;
    }
    for (const auto& option : list->getOptions()) {
      if (!option) continue;
      SelectionList dependents;
      for (const auto& dependent : option->getDependentVariations()) {
        this->list(dependent, dependents);
      }
      const bool isAdmitted = acceptAll_ || !dependents.empty() ||
                              (admitted != nullptr && admitted->count(option->getName()) > 0);
      if (isAdmitted) out.push_back(VariationOptionSelection::create(list, option, dependents));
    }
  }

  const OptionFilter& filter_;
  const bool acceptAll_;
  std::vector<const VariationOptionList*> path_;
};

}  // namespace

CaseEnumerator::CaseEnumerator(const std::vector<std::shared_ptr<StudyVariation>>& variations,
                               const OptionFilter& filter, bool acceptAll) {
  Expander expander(filter, acceptAll);
  for (const auto& variation : variations) expander.dispatch(variation, alternatives_, dimensions_);
  productSize_ = productSize(dimensions_);
  (void)checkedSum(alternatives_.size(), productSize_);
}

void CaseEnumerator::forEach(const std::function<bool(SelectionList&&)>& visit) const {
  for (const auto& alternative : alternatives_) {
    if (!visit(SelectionList(alternative))) return;
  }
  for (std::uint64_t i = 0; i < productSize_; ++i) {
    SelectionList combination;
    combination.reserve(dimensions_.size());
    appendCombination(dimensions_, i, combination);
    if (!visit(std::move(combination))) return;
  }
}

SelectionList firstCaseSelections(const std::vector<std::shared_ptr<StudyVariation>>& variations,
                                  const OptionFilter& filter) {
  // As the enumerator's constructor, but a parameter variation gives the
  // selection of its first value and the number of its values only.
  Expander expander(filter, false);
  std::vector<SelectionList> alternatives;
  std::vector<SelectionList> noDimensions;  // option lists add none
  SelectionList firsts;
  std::vector<std::uint64_t> sizes;
  for (const auto& variation : variations) {
    if (std::dynamic_pointer_cast<VariationOptionList>(variation)) {
      expander.dispatch(variation, alternatives, noDimensions);
      continue;
    }
    std::shared_ptr<ParameterVariation> parameterVariation;
    std::vector<std::shared_ptr<Value>> copied;
    const std::vector<std::shared_ptr<Value>>* values = &copied;
    if (auto list = std::dynamic_pointer_cast<ParameterVariationList>(variation)) {
      // This library's list is read in place: a copy would cost a step per value.
      values = ParameterVariationListAccess::ownValues(*list);
      if (values == nullptr) {
        copied = list->getValues();
        values = &copied;
      }
      if (!values->empty()) requireParameter(list);
      parameterVariation = std::move(list);
    } else if (auto range = std::dynamic_pointer_cast<ParameterVariationRange>(variation)) {
      copied = stepRange(range);
      parameterVariation = std::move(range);
    }
    if (values->empty()) continue;
    firsts.push_back(
        ParameterValueSelection::create(std::move(parameterVariation), values->front()));
    sizes.push_back(values->size());
  }
  std::uint64_t product = 0;
  if (!sizes.empty()) {
    product = 1;
    for (const std::uint64_t size : sizes) product = checkedProduct(product, size);
  }
  (void)checkedSum(alternatives.size(), product);
  if (!alternatives.empty()) return std::move(alternatives.front());
  return firsts;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): works on a snapshot of the list
void createCaseSelections(std::vector<std::shared_ptr<StudyVariation>> variations,
                          const OptionFilter& filter, bool acceptAll,
                          std::vector<SelectionList>& cases) {
  const CaseEnumerator enumerator(variations, filter, acceptAll);
  cases.reserve(cases.size() + enumerator.size());
  enumerator.forEach([&cases](SelectionList&& selections) {
    cases.push_back(std::move(selections));
    return true;
  });
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
void createVariationSelections(std::shared_ptr<StudyVariation> variation, OptionFilter& filter,
                               bool acceptAll,
                               std::vector<std::shared_ptr<VariationSelection>>& out) {
  SelectionList listed;
  FlatLister(filter, acceptAll).list(variation, listed);
  out.insert(out.end(), std::make_move_iterator(listed.begin()),
             std::make_move_iterator(listed.end()));
}

}  // namespace Brevant::Impl
