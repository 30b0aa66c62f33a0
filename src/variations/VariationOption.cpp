// Options: JSON, the creation overloads and the edit operations on their
// parameter values and dependent variations.
#include <brevant/variations/impl/VariationOption.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DeferredRelease.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"
#include "variations/EditOperations.h"

namespace Brevant {

namespace {

using Values = std::vector<std::shared_ptr<ParameterValue>>;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// The creation overloads all end here. Each range has its own template parameter, so a vector and
// an initializer list can be mixed without converting either. The defaulted template types are
// needed because a type cannot be deduced from a default argument: a caller that leaves a range
// out gets an empty vector of that kind.
template <class ValueRange = Values, class VariationRange = Variations>
std::shared_ptr<VariationOption> makeOption(std::string id, std::string name, std::string token,
                                            std::string icon, const ValueRange& values = {},
                                            const VariationRange& variations = {}) {
  auto created = std::make_shared<Impl::VariationOption>(std::move(id), std::move(name),
                                                         std::move(token), std::move(icon));
  // The adders drop null pointers, so {a, null, b} yields two values. The order given is kept, and
  // the pointers are copied because the ranges are const.
  for (const auto& value : values) created->addParameterValue(value);
  for (const auto& variation : variations) created->addDependentVariation(variation);
  return created;
}

}  // namespace

void VariationOption::toJSON(json& target) const {
  // Created before any entity is written and kept until the finished document is handed over.
  const Impl::DocumentWriter writer;
  // Made aside: a tree refused further down leaves the target as it was.
  json document = createJSON();
  GenericVisibleIdentified::addToJSON(document);
  // Both lists are written through the public getters, under the two keys that fromJSON reads.
  // Renaming a key on one side only would make written options lose that list when read back.
  Impl::writeEntityArray(document["paramValues"], getParameterValues());
  Impl::writeEntityArray(document["variations"], getDependentVariations());
  writer.handOver(document, target);
}

// Splits only the two lists out of the document; the identity texts and generic fields are read
// separately by the document overload of create.
void VariationOption::fromJSON(const json& document,
                               std::vector<std::shared_ptr<ParameterValue>>& parameterValues,
                               std::vector<std::shared_ptr<StudyVariation>>& dependentVariations) {
  Impl::appendEntityArray(document, "paramValues", parameterValues);
  Impl::appendEntityArray(document, "variations", dependentVariations);
}

// Makes an option without values or dependents; both lists start empty and can be filled later
// through the adders.
std::shared_ptr<VariationOption> VariationOption::create(std::string id, std::string name,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource));
}

std::shared_ptr<VariationOption> VariationOption::create(std::string name,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  // The name doubles as the id, so "Red" gives id "Red" and name "Red". The copy is made in its
  // own statement because argument evaluation order is not fixed: copying the name inside the call
  // that also moves it could read an emptied string.
  std::string id = name;
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource));
}

std::shared_ptr<VariationOption> VariationOption::create(std::string id, std::string name,
                                                         const Values& parameterValues,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  // Leaves out the last argument, so the option has no dependent variations.
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), parameterValues);
}

// The fullest vector form: values and dependents are both handed on, and neither caller's vector
// is changed.
std::shared_ptr<VariationOption> VariationOption::create(std::string id, std::string name,
                                                         const Values& parameterValues,
                                                         const Variations& dependentVariations,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), parameterValues, dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(std::string id, std::string name,
                                                         const Variations& dependentVariations,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  // The empty Values() holds the place of the parameter values, which come before the variations
  // in makeOption's argument order.
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), Values(), dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(
    std::string id, std::string name,
    std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
    std::string nameI18NToken, std::string iconResource) {
  // Here the values are a vector and the variations an initializer list; makeOption deduces the
  // two types separately.
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), Values(), dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(
    std::string id, std::string name,
    std::initializer_list<std::shared_ptr<ParameterValue>> parameterValues,
    std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
    std::string nameI18NToken, std::string iconResource) {
  // Both initializer lists are walked directly, with no vector made in between. Their elements
  // live only until the caller's full expression ends, which is enough because the option keeps
  // its own shared pointers.
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), parameterValues, dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(std::string name,
                                                         const Values& parameterValues,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  // Copied first, since the name is moved away in the next statement.
  std::string id = name;
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), parameterValues);
}

std::shared_ptr<VariationOption> VariationOption::create(std::string name,
                                                         const Values& parameterValues,
                                                         const Variations& dependentVariations,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  // Id and name start equal but are separate strings, so a later setName leaves the id as it was.
  std::string id = name;
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), parameterValues, dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(std::string name,
                                                         const Variations& dependentVariations,
                                                         std::string nameI18NToken,
                                                         std::string iconResource) {
  // Taken before the move below empties the name.
  std::string id = name;
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), Values(), dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(
    std::string name, std::initializer_list<std::shared_ptr<ParameterValue>> parameterValues,
    std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
    std::string nameI18NToken, std::string iconResource) {
  // As in the other forms without an id, the name has to be duplicated while it is still intact.
  std::string id = name;
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), parameterValues, dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(
    std::string name, std::initializer_list<std::shared_ptr<StudyVariation>> dependentVariations,
    std::string nameI18NToken, std::string iconResource) {
  // Duplicated ahead of the call, where the name is given up.
  std::string id = name;
  return makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                    std::move(iconResource), Values(), dependentVariations);
}

std::shared_ptr<VariationOption> VariationOption::create(const json& document) {
  // A named local, so the reader exists for the whole of the reading, nested values and variations
  // included.
  const Impl::DocumentReader reader(document);
  std::string id;
  std::string name;
  std::string nameI18NToken;
  std::string iconResource;
  std::map<std::string, json> genericFields;
  GenericVisibleIdentified::fromJSON(document, id, name, nameI18NToken, iconResource,
                                     genericFields);
  // Both lists are read completely before the option is made, so an exception while reading leaves
  // no half-filled option behind.
  Values parameterValues;
  Variations dependentVariations;
  fromJSON(document, parameterValues, dependentVariations);
  // Goes through the same adders as the other overloads, so null entries in the lists just read
  // would be dropped here too.
  auto created = makeOption(std::move(id), std::move(name), std::move(nameI18NToken),
                            std::move(iconResource), parameterValues, dependentVariations);
  // Added last because makeOption takes no generic fields and they need an existing object to go
  // to.
  Impl::forEachAddGenericField(*created, genericFields);
  return created;
}

namespace Impl {

// Sets the texts through the setters and leaves both lists empty; makeOption fills them
// afterwards.
VariationOption::VariationOption(std::string idText, std::string nameText, std::string token,
                                 std::string icon) {
  setID(std::move(idText));
  setName(std::move(nameText));
  setNameI18NToken(std::move(token));
  setIconResource(std::move(icon));
}

// A tree of any depth is released one level after another, not nested.
VariationOption::~VariationOption() {
  // Runs before the members are destroyed, which is why the pointers can still be handed over one
  // by one. The parameter values are left to ordinary member destruction.
  for (auto& variation : dependentVariations) releaseDeferred(std::move(variation));
}

// Being noexcept, an exception escaping from any step here would end the program.
VariationOption& VariationOption::operator=(VariationOption&& other) noexcept {
  // Without this test a self-move would take the lists over from the very object being assigned.
  if (this != &other) {
    Impl::GenericVisibleIdentified::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    parameterValues = takeOverContents(other.parameterValues);
    dependentVariations = takeOverContents(other.dependentVariations);
  }
  return *this;
}

// Silently ignores null. Equal values are not looked for, so adding one twice keeps it twice.
void VariationOption::addParameterValue(std::shared_ptr<Brevant::ParameterValue> parameterValue) {
  if (parameterValue) parameterValues.push_back(std::move(parameterValue));
}

// The callback receives the held pointer itself, so it can match by identity or by content.
bool VariationOption::removeParameterValue(
    std::function<bool(const std::shared_ptr<Brevant::ParameterValue>&)> match) {
  return removeMatching(parameterValues, match);
}

// Appends at the end and ignores null, with no check for a GUID already in the list.
void VariationOption::addDependentVariation(std::shared_ptr<Brevant::StudyVariation> variation) {
  if (variation) dependentVariations.push_back(std::move(variation));
}

// Matches by GUID, not by address, so the object returned is the one the list held and may differ
// from the argument. Only the first match goes: if the same variation was added twice, one call
// leaves one entry. Null comes back when the argument is null or nothing matches.
std::shared_ptr<Brevant::StudyVariation> VariationOption::removeDependentVariation(
    std::shared_ptr<Brevant::StudyVariation> variation) {
  if (!variation) return nullptr;
  // Read once as a copy, so the comparison does not depend on the argument while the list changes.
  const std::string guid = variation->getGUID();
  for (std::size_t i = 0; i < dependentVariations.size(); ++i) {
    const auto& held = dependentVariations[i];
    if (held && held->getGUID() == guid) {
      // `held` refers to the vector's slot, so the pointer must be copied before the erase;
      // afterwards the slot holds the next element or lies past the end. The copy also keeps the
      // variation alive for the caller.
      std::shared_ptr<Brevant::StudyVariation> removed = held;
      dependentVariations.erase(dependentVariations.begin() + static_cast<std::ptrdiff_t>(i));
      // Returns at once, because the erase has shifted the later elements and the loop index no
      // longer fits them.
      return removed;
    }
  }
  return nullptr;
}

bool VariationOption::replaceDependentVariation(
    std::shared_ptr<Brevant::StudyVariation> variation,
    std::function<
        std::shared_ptr<Brevant::StudyVariation>(const std::shared_ptr<Brevant::StudyVariation>&)>
        replacer) {
  // An empty std::function throws when called, so a missing replacer is refused up front, before
  // the list is touched.
  if (!variation || !replacer) return false;
  const std::string guid = variation->getGUID();
  // Uses the same GUID rule as removeDependentVariation. The captured text is a local that
  // outlives the replacement call below.
  auto sameGUID = [&guid](const std::shared_ptr<Brevant::StudyVariation>& held) {
    return held && held->getGUID() == guid;
  };
  // The replacer, not the argument, supplies the new variation; the argument only tells which
  // entry is meant.
  return replaceMatching(dependentVariations, sameGUID, replacer);
}

}  // namespace Impl
}  // namespace Brevant
