// Parameter variations over a list of values or over a range: JSON and implementations.
#include <brevant/variations/impl/ParameterVariation.h>
#include <brevant/variations/impl/ParameterVariationList.h>
#include <brevant/variations/impl/ParameterVariationRange.h>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EntityJson.h"
#include "foundation/JsonReading.h"
#include "foundation/TakeOver.h"

namespace Brevant {

namespace {

// A null parameter gives an empty name, so a variation can be built before its parameter is known.
// The name is copied at that moment; renaming the parameter later does not rename the variation.
std::string nameOf(const std::shared_ptr<StudyParameter>& parameter) {
  return parameter ? parameter->getName() : std::string();
}

// A template so that the vector and initializer-list overloads share one body. The pointers are
// copied out of `values`, so the caller's container is left as it was and both sides share the
// same Value objects.
template <class Values>
std::shared_ptr<ParameterVariationList> makeList(std::string guid, std::string name,
                                                 std::shared_ptr<StudyParameter> parameter,
                                                 const Values& values) {
  auto created = std::make_shared<Impl::ParameterVariationList>(std::move(guid), std::move(name));
  created->setParameter(std::move(parameter));
  // Goes through addValue, which skips null entries: {a, null, b} yields a list of two values, in
  // the order a, b.
  for (const auto& value : values) created->addValue(value);
  return created;
}

}  // namespace

// --- ParameterVariation ----------------------------------------------------

void ParameterVariation::addToJSON(json& target) const {
  NamedUniquelyIdentified::addToJSON(target);
  Impl::writeEntityOrNull(target["parameter"], getParameter());
}

// Overwrites `parameter`. The key itself has to be present, because `at` throws when it is
// missing.
void ParameterVariation::fromJSON(const json& document,
                                  std::shared_ptr<StudyParameter>& parameter) {
  parameter = Impl::readEntityOrNull<StudyParameter>(document.at("parameter"));
}

// --- ParameterVariationList ------------------------------------------------

void ParameterVariationList::toJSON(json& target) const {
  // The JSON is built in a local document and reaches `target` only through the last call, so an
  // exception raised while writing the parameter or a value leaves `target` untouched.
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  ParameterVariation::addToJSON(document);
  Impl::writeEntityArray(document["values"], getValues());
  writer.handOver(document, target);
}

void ParameterVariationList::fromJSON(const json& document,
                                      std::vector<std::shared_ptr<Value>>& values) {
  Impl::appendEntityArray(document, "values", values);
}

std::shared_ptr<ParameterVariationList> ParameterVariationList::create(
    std::string guid, std::string name, std::shared_ptr<StudyParameter> parameter,
    const std::vector<std::shared_ptr<Value>>& values) {
  return makeList(std::move(guid), std::move(name), std::move(parameter), values);
}

// A braced argument such as {a, b} binds here directly, with no temporary vector.
std::shared_ptr<ParameterVariationList> ParameterVariationList::create(
    std::string guid, std::string name, std::shared_ptr<StudyParameter> parameter,
    std::initializer_list<std::shared_ptr<Value>> values) {
  return makeList(std::move(guid), std::move(name), std::move(parameter), values);
}

std::shared_ptr<ParameterVariationList> ParameterVariationList::create(
    std::string guid, std::shared_ptr<StudyParameter> parameter,
    const std::vector<std::shared_ptr<Value>>& values) {
  // The name has to be taken in a statement of its own. Argument evaluation order is unspecified,
  // so nameOf(parameter) written beside std::move(parameter) in one call could see an already
  // emptied pointer and give an empty name.
  std::string name = nameOf(parameter);
  return makeList(std::move(guid), std::move(name), std::move(parameter), values);
}

std::shared_ptr<ParameterVariationList> ParameterVariationList::create(
    std::string guid, std::shared_ptr<StudyParameter> parameter,
    std::initializer_list<std::shared_ptr<Value>> values) {
  std::string name = nameOf(parameter);
  return makeList(std::move(guid), std::move(name), std::move(parameter), values);
}

// Reads every piece into locals first and builds the object only when all of them have been read,
// so a failure on the way throws without leaving a half-filled variation behind.
std::shared_ptr<ParameterVariationList> ParameterVariationList::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string guid;
  std::string name;
  std::map<std::string, json> genericFields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, genericFields);
  std::shared_ptr<StudyParameter> parameter;
  ParameterVariation::fromJSON(document, parameter);
  std::vector<std::shared_ptr<Value>> values;
  fromJSON(document, values);
  // Resolves to the vector overload taking an explicit name: the name comes from the document and
  // is not derived from the parameter, even if the two differ.
  auto created = create(std::move(guid), std::move(name), std::move(parameter), values);
  // Generic fields are added last because they are set on the finished object; the create
  // overloads have no argument for them.
  Impl::forEachAddGenericField(*created, genericFields);
  return created;
}

// --- ParameterVariationRange -----------------------------------------------

void ParameterVariationRange::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  GenericEntity::addToJSON(document);
  ParameterVariation::addToJSON(document);
  std::shared_ptr<Value> min;
  std::shared_ptr<Value> max;
  std::shared_ptr<Value> step;
  // The three bounds are fetched through the public getter, since this interface class holds no
  // range data itself; the implementation class below stores it.
  getRange(min, max, step);
  Impl::writeEntityOrNull(document["min"], min);
  Impl::writeEntityOrNull(document["max"], max);
  Impl::writeEntityOrNull(document["step"], step);
  writer.handOver(document, target);
}

// Replaces all three outputs. Each of the keys "min", "max" and "step" must exist, or `at` throws;
// if "step" is missing, `min` and `max` have already been assigned by then.
void ParameterVariationRange::fromJSON(const json& document, std::shared_ptr<Value>& min,
                                       std::shared_ptr<Value>& max, std::shared_ptr<Value>& step) {
  min = Impl::readEntityOrNull<Value>(document.at("min"));
  max = Impl::readEntityOrNull<Value>(document.at("max"));
  step = Impl::readEntityOrNull<Value>(document.at("step"));
}

// The bounds are stored exactly as given, null included. Nothing here compares min with max or
// looks at the sign of step.
std::shared_ptr<ParameterVariationRange> ParameterVariationRange::create(
    std::string guid, std::string name, std::shared_ptr<StudyParameter> parameter,
    std::shared_ptr<Value> min, std::shared_ptr<Value> max, std::shared_ptr<Value> step) {
  auto created = std::make_shared<Impl::ParameterVariationRange>(std::move(guid), std::move(name));
  created->setParameter(std::move(parameter));
  created->setRange(std::move(min), std::move(max), std::move(step));
  return created;
}

std::shared_ptr<ParameterVariationRange> ParameterVariationRange::create(
    std::string guid, std::shared_ptr<StudyParameter> parameter, std::shared_ptr<Value> min,
    std::shared_ptr<Value> max, std::shared_ptr<Value> step) {
  // Copied before the parameter is moved into the call below, for the same evaluation-order reason
  // as in the list overloads.
  std::string name = nameOf(parameter);
  return create(std::move(guid), std::move(name), std::move(parameter), std::move(min),
                std::move(max), std::move(step));
}

std::shared_ptr<ParameterVariationRange> ParameterVariationRange::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string guid;
  std::string name;
  std::map<std::string, json> genericFields;
  GenericNamedUniquelyIdentified::fromJSON(document, guid, name, genericFields);
  std::shared_ptr<StudyParameter> parameter;
  ParameterVariation::fromJSON(document, parameter);
  std::shared_ptr<Value> min;
  std::shared_ptr<Value> max;
  std::shared_ptr<Value> step;
  fromJSON(document, min, max, step);
  // Six arguments select the overload with an explicit name, so the name read from the document is
  // kept.
  auto created = create(std::move(guid), std::move(name), std::move(parameter), std::move(min),
                        std::move(max), std::move(step));
  Impl::forEachAddGenericField(*created, genericFields);
  return created;
}

// --- implementations -------------------------------------------------------

namespace Impl {

// Every constructor sets its pieces in its body: the virtual bases belong to
// the most-derived class, which may be a subclass that names none of them.

ParameterVariation::ParameterVariation(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

ParameterVariation::ParameterVariation(std::string guidText,
                                       std::shared_ptr<Brevant::StudyParameter> shared) {
  setGUID(std::move(guidText));
  // Must come before the move in the next statement, which leaves `shared` null and would make the
  // name empty.
  setName(nameOf(shared));
  parameter = std::move(shared);
}

ParameterVariation& ParameterVariation::operator=(ParameterVariation&& other) noexcept {
  // Without this check, assigning an object to itself would run the base moves and the pointer
  // move with source and target the same.
  if (this != &other) {
    Impl::StudyVariation::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    parameter = std::move(other.parameter);
  }
  return *this;
}

ParameterVariationList::ParameterVariationList(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

ParameterVariationList::ParameterVariationList(std::string guidText,
                                               std::shared_ptr<Brevant::StudyParameter> shared) {
  setGUID(std::move(guidText));
  setName(nameOf(shared));
  setParameter(std::move(shared));
}

ParameterVariationList& ParameterVariationList::operator=(ParameterVariationList&& other) noexcept {
  if (this != &other) {
    // The parent's assignment moves the parameter and everything above it; only the values are
    // left for this class to take.
    Impl::ParameterVariation::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    values = takeOverContents(other.values);
  }
  return *this;
}

// Null is dropped silently, so stored values are never null when added this way. Duplicates are
// kept, and order is the order of the calls.
void ParameterVariationList::addValue(std::shared_ptr<Brevant::Value> value) {
  if (value) values.push_back(std::move(value));
}

ParameterVariationRange::ParameterVariationRange(std::string guidText, std::string nameText) {
  setGUID(std::move(guidText));
  setName(std::move(nameText));
}

ParameterVariationRange::ParameterVariationRange(std::string guidText,
                                                 std::shared_ptr<Brevant::StudyParameter> shared) {
  setGUID(std::move(guidText));
  setName(nameOf(shared));
  setParameter(std::move(shared));
}

// The bounds are this class's own members and can be initialised in the list, while GUID, name and
// parameter belong to base classes and are set through their setters.
ParameterVariationRange::ParameterVariationRange(std::string guidText,
                                                 std::shared_ptr<Brevant::StudyParameter> shared,
                                                 std::shared_ptr<Brevant::Value> minimum,
                                                 std::shared_ptr<Brevant::Value> maximum,
                                                 std::shared_ptr<Brevant::Value> increment)
    : min(std::move(minimum)), max(std::move(maximum)), step(std::move(increment)) {
  setGUID(std::move(guidText));
  setName(nameOf(shared));
  setParameter(std::move(shared));
}

ParameterVariationRange& ParameterVariationRange::operator=(
    ParameterVariationRange&& other) noexcept {
  if (this != &other) {
    Impl::ParameterVariation::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    min = std::move(other.min);
    max = std::move(other.max);
    step = std::move(other.step);
  }
  return *this;
}

// Hands out shared pointers, not copies of the values: changing a Value obtained here changes the
// range itself. Outputs are overwritten even when a stored bound is null.
void ParameterVariationRange::getRange(std::shared_ptr<Brevant::Value>& minimum,
                                       std::shared_ptr<Brevant::Value>& maximum,
                                       std::shared_ptr<Brevant::Value>& increment) const {
  minimum = min;
  maximum = max;
  increment = step;
}

// Sets the three together; there is no partial update, so passing null for one of them clears it.
void ParameterVariationRange::setRange(std::shared_ptr<Brevant::Value> minimum,
                                       std::shared_ptr<Brevant::Value> maximum,
                                       std::shared_ptr<Brevant::Value> increment) {
  min = std::move(minimum);
  max = std::move(maximum);
  step = std::move(increment);
}

}  // namespace Impl
}  // namespace Brevant
