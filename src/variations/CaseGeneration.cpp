#include "variations/CaseGeneration.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/impl/StudyCase.h>

#include "foundation/WalkPath.h"
#include "variations/ParameterVariationListAccess.h"
#include "variations/RangeSteps.h"
#include "variations/VariationKinds.h"

namespace Brevant::Impl {

namespace {

using Values = std::vector<std::shared_ptr<Value>>;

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

void requireParameter(const ParameterVariation& variation) {
  if (!variation.getParameter()) {
    throw std::invalid_argument("parameter variation " + quoted(variation) + " has no parameter");
  }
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

// Where a range starts, by what it steps and how many values it gives, each
// checked; a range that gives values needs its parameter.
struct RangeStepping {
  double min = 0.0;
  double step = 0.0;
  std::uint64_t count = 0;
};

RangeStepping rangeStepping(const ParameterVariationRange& range) {
  std::shared_ptr<Value> minValue, maxValue, stepValue;
  range.getRange(minValue, maxValue, stepValue);
  RangeStepping stepping;
  stepping.min = rangeBound(minValue, "min", range);
  const double max = rangeBound(maxValue, "max", range);
  stepping.step = rangeBound(stepValue, "step", range);
  // Refused only when the stepping would not end or its values could not be
  // numbered; a min not below max is empty whatever its bounds, as an empty list.
  const RangeSteps steps = countRangeSteps(stepping.min, max, stepping.step, kMaxCases);
  switch (steps.outcome) {
    case RangeSteps::Outcome::Values:
      break;
    case RangeSteps::Outcome::StepNotPositive:
      throw std::invalid_argument("range variation " + quoted(range) +
                                  " has a step that is zero or negative");
    case RangeSteps::Outcome::StepDoesNotAdvance:
      throw std::invalid_argument("range variation " + quoted(range) +
                                  " has a step too small to advance from " +
                                  std::to_string(steps.stalledAt));
    case RangeSteps::Outcome::TooManyValues:
      throw std::length_error("range variation " + quoted(range) +
                              " gives more than 2147483647 values");
  }
  stepping.count = steps.count;
  if (stepping.count != 0) requireParameter(range);
  return stepping;
}

// The values of a range: min, min + step, ... by repeated addition, max excluded.
Values stepRange(const ParameterVariationRange& range) {
  const RangeStepping stepping = rangeStepping(range);
  Values values;
  values.reserve(stepping.count);
  double v = stepping.min;
  for (std::uint64_t i = 0; i < stepping.count; ++i) {
    values.push_back(Value::create(v));
    v += stepping.step;
  }
  return values;
}

// How many values a list gives; a list that gives any needs its parameter.
std::uint64_t valueCount(const ParameterVariationList& list) {
  const Values* values = ParameterVariationListAccess::ownValues(list);
  const std::uint64_t count = values != nullptr ? values->size() : list.getValues().size();
  if (count != 0) requireParameter(list);
  return count;
}

// Hands a list's values with the list to `onValues`, unless it has none.
template <class OnValues>
void withValues(const std::shared_ptr<ParameterVariationList>& list, OnValues&& onValues) {
  // This library's list is read in place: a copy would cost a step per value.
  const Values* values = ParameterVariationListAccess::ownValues(*list);
  Values copied;
  if (values == nullptr) {
    copied = list->getValues();
    values = &copied;
  }
  if (values->empty()) return;
  requireParameter(*list);
  onValues(list, *values);
}

// Hands a range's stepped values with the range to `onValues`, unless it yields none.
template <class OnValues>
void withValues(const std::shared_ptr<ParameterVariationRange>& range, OnValues&& onValues) {
  const Values values = stepRange(*range);
  if (!values.empty()) onValues(range, values);
}

// Sends an option list to `onOptions`, and a parameter list or range that
// yields values to `onValues` with them; any other variation adds nothing.
template <class OnOptions, class OnValues>
void dispatch(const std::shared_ptr<StudyVariation>& variation, OnOptions&& onOptions,
              OnValues&& onValues) {
  const auto withItsValues = [&onValues](const auto& parameterVariation) {
    withValues(parameterVariation, onValues);
  };
  visitKind(variation, onOptions, withItsValues, withItsValues);
}

// Makes one dimension of `dimensions` from each parameter variation's values.
auto intoDimensions(std::vector<SelectionList>& dimensions) {
  return [&dimensions](const std::shared_ptr<ParameterVariation>& variation, const Values& values) {
    SelectionList dimension;
    dimension.reserve(values.size());
    for (const auto& value : values) {
      dimension.push_back(ParameterValueSelection::create(variation, value));
    }
    dimensions.push_back(std::move(dimension));
  };
}

// Holds `list` on the walk's path; a list met again there closes a cycle. The
// same list may stand in several branches.
PathEntry enterOptionList(WalkPath& path, const std::shared_ptr<VariationOptionList>& list) {
  return PathEntry(
      path, list.get(),
      [&list] {
        return "the variation tree has a cycle through option list '" + list->getName() + "'";
      },
      WalkedTree::Variations);
}

// Which options of one list a walk admits: every one with `acceptAll`, else
// those whose key the filter holds for the list, and those leading further
// to admitted selections.
class OptionAdmission {
 public:
  OptionAdmission(const OptionFilter& filter, bool acceptAll, const VariationOptionList& list)
      : acceptAll_(acceptAll) {
    if (acceptAll) return;
    const auto entry = filter.find(list.getGUID());
    if (entry != filter.end()) keys_ = &entry->second;
  }

  // `key` is asked for only when nothing else admits the option.
  template <class Key>
  bool admits(bool leadsFurther, const Key& key) const {
    return acceptAll_ || leadsFurther || (keys_ != nullptr && keys_->count(key()) > 0);
  }

 private:
  const bool acceptAll_;
  const std::set<std::string>* keys_ = nullptr;
};

// The number of combinations of dimensions of the sizes `sizeOf` gives; none without a dimension.
template <class Dimensions, class SizeOf>
std::uint64_t productSize(const Dimensions& dimensions, const SizeOf& sizeOf) {
  if (dimensions.empty()) return 0;
  std::uint64_t size = 1;
  for (const auto& dimension : dimensions) size = checkedProduct(size, sizeOf(dimension));
  return size;
}

std::uint64_t productSize(const std::vector<SelectionList>& dimensions) {
  return productSize(dimensions, [](const SelectionList& dimension) { return dimension.size(); });
}

// How many lists combining `alternatives` alternatives with `combinations`
// combinations of dimensions gives: each alternative crossed with each
// combination, or either alone when the other is missing.
std::uint64_t combinedCount(std::uint64_t alternatives, std::uint64_t combinations) {
  if (alternatives == 0) return combinations;
  return combinations == 0 ? alternatives : checkedProduct(alternatives, combinations);
}

// The alternatives each option list met gives: the same wherever the list
// stands, since they depend only on the list, the filter and `acceptAll`.
using AlternativeCounts = std::unordered_map<const StudyVariation*, std::uint64_t>;

// The expander's walk without making a value or a selection: it raises what
// the expander raises, in the same order, so that refused variations cost no
// memory, and it tells the expander what to reserve.
class CaseCounter {
 public:
  CaseCounter(const OptionFilter& filter, bool acceptAll)
      : filter_(filter), acceptAll_(acceptAll) {}

  struct TopLevel {
    std::uint64_t alternatives = 0;
    std::uint64_t combinations = 0;
    std::size_t dimensions = 0;
  };

  TopLevel countTopLevel(const std::vector<std::shared_ptr<StudyVariation>>& variations) {
    TopLevel counted;
    std::vector<std::uint64_t> sizes;
    for (const auto& variation : variations) count(variation, counted.alternatives, sizes);
    counted.combinations = productSize(sizes, [](std::uint64_t size) { return size; });
    (void)checkedSum(counted.alternatives, counted.combinations);
    counted.dimensions = sizes.size();
    return counted;
  }

  const AlternativeCounts& listAlternatives() const { return listAlternatives_; }

 private:
  // Adds an option list's alternatives to `alternatives`, a parameter
  // variation's number of values, unless none, to `sizes`.
  void count(const std::shared_ptr<StudyVariation>& variation, std::uint64_t& alternatives,
             std::vector<std::uint64_t>& sizes) {
    const auto addDimension = [&sizes](std::uint64_t size) {
      if (size != 0) sizes.push_back(size);
    };
    visitKind(
        variation,
        [this, &alternatives, &variation](const std::shared_ptr<VariationOptionList>& list) {
          const std::uint64_t before = alternatives;
          countOptionList(list, alternatives);
          listAlternatives_[variation.get()] = alternatives - before;
        },
        [&addDimension](const std::shared_ptr<ParameterVariationList>& list) {
          addDimension(valueCount(*list));
        },
        [&addDimension](const std::shared_ptr<ParameterVariationRange>& range) {
          addDimension(rangeStepping(*range).count);
        });
  }

  void countOptionList(const std::shared_ptr<VariationOptionList>& list,
                       std::uint64_t& alternatives) {
    const PathEntry entry = enterOptionList(path_, list);
    const std::vector<std::shared_ptr<VariationOption>> options = list->getOptions();
    const OptionAdmission admission(filter_, acceptAll_, *list);
    for (const auto& option : options) {
      if (!option) continue;
      std::uint64_t nestedAlternatives = 0;
      std::vector<std::uint64_t> nestedSizes;
      for (const auto& dependent : option->getDependentVariations()) {
        count(dependent, nestedAlternatives, nestedSizes);
      }
      if (!admission.admits(nestedAlternatives != 0, [&option] { return option->getID(); })) {
        continue;
      }
      const std::uint64_t combinations =
          productSize(nestedSizes, [](std::uint64_t size) { return size; });
      const std::uint64_t made = combinedCount(nestedAlternatives, combinations);
      alternatives = checkedSum(alternatives, made == 0 ? 1 : made);
    }
  }

  const OptionFilter& filter_;
  const bool acceptAll_;
  // The option lists from the top down to the current one: one met again closes a cycle.
  WalkPath path_;
  AlternativeCounts listAlternatives_;
};

// Combination `index` of the dimensions, the first varying fastest.
void appendCombination(const std::vector<SelectionList>& dimensions, std::uint64_t index,
                       SelectionList& out) {
  for (const auto& dimension : dimensions) {
    out.push_back(dimension[index % dimension.size()]);
    index /= dimension.size();
  }
}

SelectionList combinationAt(const std::vector<SelectionList>& dimensions, std::uint64_t index) {
  SelectionList combination;
  combination.reserve(dimensions.size());
  appendCombination(dimensions, index, combination);
  return combination;
}

class Expander {
 public:
  Expander(const OptionFilter& filter, bool acceptAll, const AlternativeCounts& counts)
      : filter_(filter), acceptAll_(acceptAll), counts_(counts) {}

  // Expands the top level: the alternatives of its option lists go to
  // `alternatives`, each parameter variation with its values to `onValues`.
  // Gives the number of combinations of those values; every error, the
  // count's last, is raised before this returns.
  template <class OnValues>
  std::uint64_t expandTopLevel(const std::vector<std::shared_ptr<StudyVariation>>& variations,
                               std::vector<SelectionList>& alternatives, OnValues&& onValues) {
    std::vector<std::uint64_t> sizes;
    const auto counted = [&sizes, &onValues](const std::shared_ptr<ParameterVariation>& variation,
                                             const Values& values) {
      sizes.push_back(values.size());
      onValues(variation, values);
    };
    for (const auto& variation : variations) expand(variation, alternatives, counted);
    const std::uint64_t product = productSize(sizes, [](std::uint64_t size) { return size; });
    (void)checkedSum(alternatives.size(), product);
    return product;
  }

  // Appends the alternatives of one option list.
  void expandOptions(const std::shared_ptr<VariationOptionList>& list,
                     std::vector<SelectionList>& alternatives) {
    expandOptionList(list, alternatives);
  }

 private:
  template <class OnValues>
  void expand(const std::shared_ptr<StudyVariation>& variation,
              std::vector<SelectionList>& alternatives, OnValues&& onValues) {
    dispatch(
        variation,
        [this, &alternatives](const std::shared_ptr<VariationOptionList>& options) {
          expandOptionList(options, alternatives);
        },
        onValues);
  }

  void expandOptionList(const std::shared_ptr<VariationOptionList>& list,
                        std::vector<SelectionList>& alternatives) {
    const PathEntry entry = enterOptionList(path_, list);
    const std::vector<std::shared_ptr<VariationOption>> options = list->getOptions();
    const OptionAdmission admission(filter_, acceptAll_, *list);
    for (const auto& option : options) {
      if (!option) continue;
      const std::vector<std::shared_ptr<StudyVariation>> dependents =
          option->getDependentVariations();
      std::vector<SelectionList> nestedAlternatives;
      nestedAlternatives.reserve(alternativesOf(dependents));
      std::vector<SelectionList> nestedDimensions;
      for (const auto& dependent : dependents) {
        expand(dependent, nestedAlternatives, intoDimensions(nestedDimensions));
      }
      if (!admission.admits(!nestedAlternatives.empty(), [&option] { return option->getID(); })) {
        continue;
      }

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

  // What the counter found the option lists among `variations` give.
  std::uint64_t alternativesOf(
      const std::vector<std::shared_ptr<StudyVariation>>& variations) const {
    std::uint64_t sum = 0;
    for (const auto& variation : variations) {
      const auto found = counts_.find(variation.get());
      if (found != counts_.end()) sum = checkedSum(sum, found->second);
    }
    return sum;
  }

  static void countAlternative(const std::vector<SelectionList>& alternatives) {
    (void)checkedSum(alternatives.size(), 1);
  }

  // Each alternative's selection, followed by each combination of the dimensions.
  static void combineCaseSelections(const std::vector<SelectionList>& alternatives,
                                    const std::vector<SelectionList>& dimensions,
                                    std::vector<SelectionList>& out) {
    const std::uint64_t combinations = productSize(dimensions);
    std::uint64_t selections = 0;
    for (const auto& alternative : alternatives) {
      selections = checkedSum(selections, alternative.size());
    }
    out.reserve(checkedSum(combinedCount(selections, combinations), out.size()));
    if (alternatives.empty()) {
      for (std::uint64_t i = 0; i < combinations; ++i) out.push_back(combinationAt(dimensions, i));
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
  // The option lists from the top down to the current one: one met again closes a cycle.
  WalkPath path_;
  const AlternativeCounts& counts_;
};

// Every selection one variation offers, without combining: options keyed by name.
class FlatLister {
 public:
  FlatLister(const OptionFilter& filter, bool acceptAll) : filter_(filter), acceptAll_(acceptAll) {}

  void list(const std::shared_ptr<StudyVariation>& variation, SelectionList& out) {
    dispatch(
        variation,
        [this, &out](const std::shared_ptr<VariationOptionList>& options) {
          listOptions(options, out);
        },
        [&out](const std::shared_ptr<ParameterVariation>& parameterVariation,
               const Values& values) {
          for (const auto& value : values) {
            out.push_back(ParameterValueSelection::create(parameterVariation, value));
          }
        });
  }

 private:
  void listOptions(const std::shared_ptr<VariationOptionList>& list, SelectionList& out) {
    const PathEntry entry = enterOptionList(path_, list);
    const OptionAdmission admission(filter_, acceptAll_, *list);
    for (const auto& option : list->getOptions()) {
      if (!option) continue;
      SelectionList dependents;
      for (const auto& dependent : option->getDependentVariations()) {
        this->list(dependent, dependents);
      }
      if (admission.admits(!dependents.empty(), [&option] { return option->getName(); })) {
        out.push_back(VariationOptionSelection::create(list, option, dependents));
      }
    }
  }

  const OptionFilter& filter_;
  const bool acceptAll_;
  // The option lists from the top down to the current one: one met again closes a cycle.
  WalkPath path_;
};

}  // namespace

CaseEnumerator::CaseEnumerator(const std::vector<std::shared_ptr<StudyVariation>>& variations,
                               const OptionFilter& filter, bool acceptAll) {
  CaseCounter counter(filter, acceptAll);
  const auto counted = counter.countTopLevel(variations);
  alternatives_.reserve(counted.alternatives);
  dimensions_.reserve(counted.dimensions);
  productSize_ = Expander(filter, acceptAll, counter.listAlternatives())
                     .expandTopLevel(variations, alternatives_, intoDimensions(dimensions_));
}

std::uint64_t countCases(const std::vector<std::shared_ptr<StudyVariation>>& variations,
                         const OptionFilter& filter, bool acceptAll) {
  const auto counted = CaseCounter(filter, acceptAll).countTopLevel(variations);
  return counted.alternatives + counted.combinations;
}

SelectionList firstCaseSelections(const std::vector<std::shared_ptr<StudyVariation>>& variations,
                                  const OptionFilter& filter) {
  CaseCounter counter(filter, false);
  const auto counted = counter.countTopLevel(variations);
  // Everything is refused above: the first case is built alone, the first
  // alternative when there is one, else the first value of each parameter
  // variation, and nothing else is stepped or made.
  Expander expander(filter, false, counter.listAlternatives());
  std::vector<SelectionList> alternatives;
  SelectionList firsts;
  if (counted.alternatives == 0) firsts.reserve(counted.dimensions);
  for (const auto& variation : variations) {
    visitKind(
        variation,
        [&](const std::shared_ptr<VariationOptionList>& list) {
          if (!alternatives.empty()) return;
          const auto listed = counter.listAlternatives().find(variation.get());
          if (listed != counter.listAlternatives().end()) alternatives.reserve(listed->second);
          expander.expandOptions(list, alternatives);
        },
        [&](const std::shared_ptr<ParameterVariationList>& list) {
          if (counted.alternatives != 0) return;
          withValues(list, [&firsts](const std::shared_ptr<ParameterVariation>& values,
                                     const Values& listed) {
            firsts.push_back(ParameterValueSelection::create(values, listed.front()));
          });
        },
        [&](const std::shared_ptr<ParameterVariationRange>& range) {
          if (counted.alternatives != 0) return;
          const RangeStepping stepping = rangeStepping(*range);
          if (stepping.count != 0) {
            firsts.push_back(ParameterValueSelection::create(range, Value::create(stepping.min)));
          }
        });
  }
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
