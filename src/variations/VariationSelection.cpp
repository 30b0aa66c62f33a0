// Selections of one parameter value or of one option: JSON, creation and implementations.
#include <brevant/variations/ParameterVariation.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/ParameterValueSelection.h>
#include <brevant/variations/impl/VariationOptionSelection.h>
#include <brevant/variations/impl/VariationSelection.h>

#include <stdexcept>

#include "foundation/ClassRegistry.h"
#include "foundation/DeferredRelease.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"
#include "foundation/WalkPath.h"
#include "variations/ComposedGUID.h"

namespace Brevant {

namespace {

using Values = std::vector<std::shared_ptr<ParameterValue>>;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;

// The option selections being written on this thread, outermost first.
thread_local Impl::WalkPath selectionsBeingWritten;
// How many option selections are being read on this thread, one inside another.
thread_local std::size_t selectionsBeingRead = 0;

// Does the building for the other overload and for the factories that take a GUID and a name. The
// add methods copy the pointers in order and leave out empty ones, so the values {v, empty} give a
// selection with one value. `SelectionRange` lets a vector and an initializer list of dependents
// use the same loop.
template <class SelectionRange>
std::shared_ptr<VariationOptionSelection> makeOptionSelection(std::string guid, std::string name,
                                                              const Values& values,
                                                              const SelectionRange& selections) {
  auto created = std::make_shared<Impl::VariationOptionSelection>(std::move(guid), std::move(name));
  for (const auto& value : values) created->addParameterValue(value);
  for (const auto& selection : selections) created->addDependentSelection(selection);
  return created;
}

// Derives a selection from an option in its list: the GUID is composed from both, while the name
// and the parameter values come from the option alone. An option named "Sport" with two values
// gives a selection named "Sport" that shares those two value objects.
template <class SelectionRange>
std::shared_ptr<VariationOptionSelection> makeOptionSelection(
    const std::shared_ptr<VariationOptionList>& list,
    const std::shared_ptr<VariationOption>& option, const SelectionRange& selections) {
  // Both pointers are dereferenced in the return below, so this test has to come first.
  if (!list || !option) {
    throw std::invalid_argument(
        "VariationOptionSelection::create: the option list and the option must not be empty");
  }
  // Four arguments lead to the overload above, so this is no recursion.
  return makeOptionSelection(Impl::composeOptionSelectionGUID(*list, *option), option->getName(),
                             option->getParameterValues(), selections);
}

}  // namespace

// --- ParameterValueSelection -----------------------------------------------

void ParameterValueSelection::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericNamedUniquelyIdentified::addToJSON(document);
  Impl::writeEntityOrNull(document["parameterValue"], getParameterValue());
  writer.handOver(document, target);
}

void ParameterValueSelection::fromJSON(const json& document,
                                       std::shared_ptr<ParameterValue>& parameterValue) {
  // The key must be present, because `at` raises the JSON library's exception before the entity
  // reader is reached.
  parameterValue = Impl::readEntityOrNull<ParameterValue>(document.at("parameterValue"));
}

// An empty parameter value is accepted and stored as it is, in contrast to the add methods of the
// option selection, which drop empty pointers.
std::shared_ptr<ParameterValueSelection> ParameterValueSelection::create(
    std::string guid, std::string name, std::shared_ptr<ParameterValue> parameterValue) {
  return std::make_shared<Impl::ParameterValueSelection>(std::move(guid), std::move(name),
                                                         std::move(parameterValue));
}

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes both by value
std::shared_ptr<ParameterValueSelection> ParameterValueSelection::create(
    std::shared_ptr<ParameterVariation> variation, std::shared_ptr<Value> value) {
  // The variation supplies the GUID, the name and the parameter, so nothing can be built without
  // it. The value is not tested here but passed on to `ParameterValue::create`.
  if (!variation) {
    throw std::invalid_argument("ParameterValueSelection::create: the variation must not be empty");
  }
  // The selection takes over the variation's own GUID unchanged: a variation "g1" gives a
  // selection "g1". Selections of different values of one variation therefore carry the same GUID.
  // An option selection gets a composed GUID instead.
  return create(variation->getGUID(), variation->getName(),
                ParameterValue::create(variation->getParameter(), std::move(value)));
}
// NOLINTEND(performance-unnecessary-value-param)

std::shared_ptr<ParameterValueSelection> ParameterValueSelection::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string guid;
  std::string name;
  std::map<std::string, json> genericFields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, genericFields);
  std::shared_ptr<ParameterValue> parameterValue;
  fromJSON(document, parameterValue);
  // Two strings and a parameter value select the three-argument factory, not the one that takes a
  // variation.
  auto created = create(std::move(guid), std::move(name), std::move(parameterValue));
  Impl::forEachAddGenericField(*created, genericFields);
  return created;
}

// --- VariationOptionSelection ----------------------------------------------

void VariationOptionSelection::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  // Entered before the dependents are written, because each dependent option selection runs this
  // method again with only a target as its argument. The thread's path links these nested calls,
  // so a selection met again below itself is reported by its GUID instead of recursing without
  // end.
  const Impl::PathEntry entry(
      selectionsBeingWritten, this,
      [this] {
        return "VariationOptionSelection::toJSON: the selection tree contains itself: selection '" +
               getGUID() + "' is reachable from its own dependent selections";
      },
      Impl::WalkedTree::Selections);
  // Made aside: a tree refused further down leaves the target as it was.
  json document = createJSON();
  GenericNamedUniquelyIdentified::addToJSON(document);
  Impl::writeEntityArray(document["parameterValues"], getParameterValues());
  Impl::writeEntityArray(document["dependentSelections"], getDependentSelections());
  writer.handOver(document, target);
}

void VariationOptionSelection::fromJSON(const json& document, Values& parameterValues,
                                        Selections& dependentSelections) {
  Impl::appendEntityArray(document, "parameterValues", parameterValues);
  Impl::appendEntityArray(document, "dependentSelections", dependentSelections);
}

std::shared_ptr<VariationOptionSelection> VariationOptionSelection::create(
    std::string guid, std::string name, const Values& parameterValues,
    const Selections& dependentSelections) {
  return makeOptionSelection(std::move(guid), std::move(name), parameterValues,
                             dependentSelections);
}

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes both by value
std::shared_ptr<VariationOptionSelection> VariationOptionSelection::create(
    std::shared_ptr<VariationOptionList> list, std::shared_ptr<VariationOption> option,
    const Selections& dependentSelections) {
  return makeOptionSelection(list, option, dependentSelections);
}
// NOLINTEND(performance-unnecessary-value-param)

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes both by value
std::shared_ptr<VariationOptionSelection> VariationOptionSelection::create(
    std::shared_ptr<VariationOptionList> list, std::shared_ptr<VariationOption> option,
    std::initializer_list<std::shared_ptr<VariationSelection>> dependentSelections) {
  // The array behind an initializer list belongs to the caller's expression and may be gone after
  // it. That does no harm here, as the pointers are copied into the new selection before this
  // returns.
  return makeOptionSelection(list, option, dependentSelections);
}
// NOLINTEND(performance-unnecessary-value-param)

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes both by value
std::shared_ptr<VariationOptionSelection> VariationOptionSelection::create(
    std::shared_ptr<VariationOptionList> list, std::shared_ptr<VariationOption> option) {
  // The empty vector is typed on purpose: from a bare `{}` the template could not deduce
  // `SelectionRange`.
  return makeOptionSelection(list, option, Selections());
}
// NOLINTEND(performance-unnecessary-value-param)

std::shared_ptr<VariationOptionSelection> VariationOptionSelection::create(const json& document) {
  const Impl::DocumentReader reader(document);
  // Stands for the whole call, so that dependents read further down count as nested within this
  // selection.
  const Impl::ReadDepth depth(selectionsBeingRead, Impl::WalkedTree::Selections);
  std::string guid;
  std::string name;
  std::map<std::string, json> genericFields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, genericFields);
  Values parameterValues;
  Selections dependentSelections;
  fromJSON(document, parameterValues, dependentSelections);
  // Both vectors are passed on without their empty entries, since the factory fills the selection
  // through its add methods.
  auto created = create(std::move(guid), std::move(name), parameterValues, dependentSelections);
  Impl::forEachAddGenericField(*created, genericFields);
  return created;
}

// --- implementations -------------------------------------------------------

namespace Impl {

// The middle link of the move chain: the two concrete selections call this first and then move
// their own members, while this one hands the rest to its base.
VariationSelection& VariationSelection::operator=(VariationSelection&& other) noexcept {
  if (this != &other) Impl::GenericNamedUniquelyIdentified::operator=(std::move(other));
  return *this;
}

// Sets no parameter value; the three-argument constructor does that.
ParameterValueSelection::ParameterValueSelection(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

ParameterValueSelection::ParameterValueSelection(std::string guidText, std::string nameText,
                                                 std::shared_ptr<Brevant::ParameterValue> shared)
    : parameterValue(std::move(shared)) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

ParameterValueSelection& ParameterValueSelection::operator=(
    ParameterValueSelection&& other) noexcept {
  // The base part goes first and the value after it. Without the test, a self-move would run both
  // steps with the same object as source and destination.
  if (this != &other) {
    Impl::VariationSelection::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    parameterValue = std::move(other.parameterValue);
  }
  return *this;
}

// Leaves values and dependents to be added afterwards, as `makeOptionSelection` does.
VariationOptionSelection::VariationOptionSelection(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

// A tree of any depth is released one level after another, not nested.
VariationOptionSelection::~VariationOptionSelection() {
  // Dependents can have dependents of their own, and so they decide how deep the destruction would
  // nest. The parameter values take no part in that nesting and are released with their vector
  // after this body.
  for (auto& selection : dependentSelections) releaseDeferred(std::move(selection));
}

VariationOptionSelection& VariationOptionSelection::operator=(
    VariationOptionSelection&& other) noexcept {
  if (this != &other) {
    Impl::VariationSelection::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    parameterValues = takeOverContents(other.parameterValues);
    dependentSelections = takeOverContents(other.dependentSelections);
  }
  return *this;
}

// `makeOptionSelection` makes no test of its own and relies on this one to keep empty pointers
// out. Equal values are not merged.
void VariationOptionSelection::addParameterValue(
    std::shared_ptr<Brevant::ParameterValue> parameterValue) {
  if (parameterValue) parameterValues.push_back(std::move(parameterValue));
}

// No cycle is looked for when a dependent is added. A selection that ends up below itself is
// noticed later, by the path that `toJSON` and `visitVariationSelection` keep.
void VariationOptionSelection::addDependentSelection(
    std::shared_ptr<Brevant::VariationSelection> selection) {
  if (selection) dependentSelections.push_back(std::move(selection));
}

}  // namespace Impl
}  // namespace Brevant
