/*
 * Builds study parameters and parameter values, and converts both to and from JSON. A parameter is
 * a name, a type, units and a path of steps; a parameter value adds a shared Value. The create
 * overloads funnel into two helpers, makeParameter and makeParameterValue, after working out the
 * pieces the caller left out: type and path can come from a solver object, or the type from the
 * value. Documents take a similar route, since the fromJSON functions fill locals that are then
 * passed on like caller arguments. The Impl classes at the end define how these objects are
 * constructed, copied and moved.
 */
#include <brevant/foundation/impl/ParameterValue.h>
#include <brevant/foundation/impl/StudyParameter.h>

#include <stdexcept>
#include <type_traits>

#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EnumTables.h"
#include "foundation/JsonReading.h"
#include "foundation/ParameterPath.h"

namespace Brevant {

namespace {

// What a solver object and its steps determine. The path here is the full one, while the steps
// handed to deriveFromObject are relative to the object.
struct DerivedParameter {
  std::vector<ValueLoc> path;
  OV::ParameterType type;
};

// The full path of a parameter given by a solver object and the steps below it.
DerivedParameter deriveFromObject(const OV::OrvaneObject& object,
                                  const std::vector<ValueLoc>& steps) {
  // With no steps the parameter is the object itself, so the type stays Object; otherwise the type
  // found at the end of the steps replaces it.
  DerivedParameter derived{{}, OV::ParameterType::Object};
  Impl::FindParentValueLoc(object, derived.path);
  if (!steps.empty()) {
    derived.type = Impl::getParameterValueLoc(object, steps.begin(), steps.end()).valueType();
  }
  // The object's own location was written first, so the steps go behind it: a location of two
  // entries and one step give a path of three. The other order would put the steps ahead of the
  // object they start from.
  derived.path.insert(derived.path.end(), steps.begin(), steps.end());
  return derived;
}

std::shared_ptr<Impl::StudyParameter> makeParameter(std::string name, OV::ParameterType type,
                                                    std::string units,
                                                    const std::vector<ValueLoc>& path) {
  auto parameter = std::make_shared<Impl::StudyParameter>(std::move(name), type, std::move(units));
  // Order matters: the steps are appended one by one as they stand in the vector. An empty path
  // adds none.
  for (const ValueLoc& step : path) parameter->appendToPath(step);
  return parameter;
}

}  // namespace

// --- StudyParameter --------------------------------------------------------

void StudyParameter::addToJSON(json& target) const {
  Named::addToJSON(target);
  target["type"] = getType();
  const std::vector<ValueLoc> path = getPath();
  json& steps = target["path"];
  // Set to an array explicitly, so that an empty path is written as [] and not as null, and so
  // that get_ref below finds an array; on another kind of JSON it would throw.
  steps = json::array();
  auto& written = steps.get_ref<json::array_t&>();
  written.reserve(path.size());
  // Building a json from a step goes through to_json for ValueLoc, so an entry is an object with a
  // name and an index.
  for (const ValueLoc& step : path) written.emplace_back(step);
  target["units"] = getUnits();
}

void StudyParameter::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  // The qualified name fixes the call to this class's version, so an override in a derived class
  // cannot add its own fields here.
  StudyParameter::addToJSON(document);
  // The caller's JSON is not touched before this point, so an exception while the document is
  // being built leaves it unchanged.
  writer.handOver(document, target);
}

// Reads with at(), so a missing key throws json::out_of_range instead of giving a default. The
// outputs are assigned one after another, and a failure part way leaves the earlier ones changed;
// the callers here pass locals, which are dropped when that happens.
void StudyParameter::fromJSON(const json& document, OV::ParameterType& type, std::string& units,
                              std::vector<ValueLoc>& path) {
  type = document.at("type").get<OV::ParameterType>();
  path = document.at("path").get<std::vector<ValueLoc>>();
  units = document.at("units").get<std::string>();
}

std::shared_ptr<StudyParameter> StudyParameter::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string name;
  Named::fromJSON(document, name);
  OV::ParameterType type{};
  std::string units;
  std::vector<ValueLoc> path;
  fromJSON(document, type, units, path);
  return create(std::move(name), type, std::move(units), path);
}

std::shared_ptr<StudyParameter> StudyParameter::create(std::string name, OV::ParameterType type,
                                                       std::string units,
                                                       const std::vector<ValueLoc>& path) {
  // Type, units and path are taken as given; nothing is compared with a solver object.
  return makeParameter(std::move(name), type, std::move(units), path);
}

std::shared_ptr<StudyParameter> StudyParameter::create(std::string name, OV::ParameterType type,
                                                       std::string units,
                                                       std::initializer_list<ValueLoc> path) {
  return makeParameter(std::move(name), type, std::move(units), std::vector<ValueLoc>(path));
}

// The steps are relative to the object. The stored path gets the object's own location in front,
// and type and units are looked up instead of being passed in.
std::shared_ptr<StudyParameter> StudyParameter::create(std::string name, OV::OrvaneObject object,
                                                       const std::vector<ValueLoc>& path) {
  DerivedParameter derived = deriveFromObject(object, path);
  // Uses the caller's steps and not derived.path, because the lookup starts at the object. It has
  // to run before the next line moves the name away.
  std::string units = Impl::getParameterUnits(object, name, path.begin(), path.end());
  return makeParameter(std::move(name), derived.type, std::move(units), derived.path);
}

std::shared_ptr<StudyParameter> StudyParameter::create(std::string name, OV::OrvaneObject object,
                                                       std::initializer_list<ValueLoc> path) {
  return create(std::move(name), object, std::vector<ValueLoc>(path));
}

std::shared_ptr<StudyParameter> StudyParameter::create(std::string name, OV::OrvaneObject object,
                                                       const ValueLoc& step) {
  return create(std::move(name), object, std::vector<ValueLoc>{step});
}

std::shared_ptr<StudyParameter> StudyParameter::create(std::string name, OV::OrvaneObject object,
                                                       std::string parameterName,
                                                       unsigned long long index) {
  // One name and one index make a path of a single step: "x" with index 3 becomes the one entry
  // {x, 3} below the object.
  return create(std::move(name), object,
                std::vector<ValueLoc>{ValueLoc(std::move(parameterName), index)});
}

// --- ParameterValue --------------------------------------------------------

namespace {

// Hands the pointer back so that the check can sit inside an argument or a member initialiser,
// ahead of the code that dereferences it.
std::shared_ptr<Value> requireValue(std::shared_ptr<Value> value) {
  if (!value) throw std::invalid_argument("ParameterValue: the value must not be null");
  return value;
}

// A path the caller gives up (a read document's) moves its steps in.
template <class Path>
std::shared_ptr<ParameterValue> makeParameterValue(std::string name, OV::ParameterType type,
                                                   std::string units, Path&& path,
                                                   std::shared_ptr<Value> value) {
  // The value is not checked here: the factories that take one from a caller run requireValue
  // first, while reading a document may pass null on purpose.
  auto created = std::make_shared<Impl::ParameterValue>();
  created->setName(std::move(name));
  created->setType(type);
  created->setUnits(std::move(units));
  for (auto& step : path) {
    // Path is a forwarding reference. An argument of std::move(path) deduces a plain vector, so
    // Path&& is an rvalue reference and the steps are moved; a named vector deduces an lvalue
    // reference and the steps are copied, which keeps the caller's path intact.
    if constexpr (std::is_rvalue_reference_v<Path&&>) {
      created->appendToPath(std::move(step));
    } else {
      created->appendToPath(step);
    }
  }
  created->setValue(std::move(value));
  return created;
}

}  // namespace

void ParameterValue::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  StudyParameter::addToJSON(document);
  const std::shared_ptr<Value> value = getValue();
  // Indexing inserts the key with a null at once, so "value" is present even when nothing is
  // written to it. fromJSON depends on that, because it reads the key with at().
  json& written = document["value"];
  // A value read as another class is empty; it writes as null.
  if (value) value->toJSON(written);
  writer.handOver(document, target);
}

void ParameterValue::fromJSON(const json& document, std::shared_ptr<Value>& value) {
  // A null is accepted but a missing key is not: at() throws json::out_of_range.
  const json& written = document.at("value");
  // An empty value is written as null; reading it back keeps it empty.
  value = written.is_null() ? nullptr : Impl::fromJSONAs<Value>(written);
}

std::shared_ptr<ParameterValue> ParameterValue::create(const json& document) {
  const Impl::DocumentReader reader(document);
  std::string name;
  Named::fromJSON(document, name);
  OV::ParameterType type{};
  std::string units;
  std::vector<ValueLoc> path;
  StudyParameter::fromJSON(document, type, units, path);
  std::shared_ptr<Value> value;
  // Reads the value alone; the parameter's own fields were read by the call above.
  fromJSON(document, value);
  return makeParameterValue(std::move(name), type, std::move(units), std::move(path),
                            std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::ParameterType type,
                                                       std::string units,
                                                       const std::vector<ValueLoc>& path,
                                                       std::shared_ptr<Value> value) {
  // The check runs while the arguments are evaluated, so a null value throws before the new object
  // is created.
  return makeParameterValue(std::move(name), type, std::move(units), path,
                            requireValue(std::move(value)));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::ParameterType type,
                                                       const std::vector<ValueLoc>& path,
                                                       std::shared_ptr<Value> value) {
  // The type is still the caller's, even if the value reports another; the units are left empty.
  return create(std::move(name), type, std::string(), path, std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, std::string units,
                                                       const std::vector<ValueLoc>& path,
                                                       std::shared_ptr<Value> value) {
  // Checked here, although the overload called below checks again, because getType dereferences
  // the pointer before that.
  value = requireValue(std::move(value));
  // Kept in a local because arguments are evaluated in no fixed order: inside the call, the value
  // could already be moved from when getType ran.
  const OV::ParameterType type = value->getType();
  return create(std::move(name), type, std::move(units), path, std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name,
                                                       const std::vector<ValueLoc>& path,
                                                       std::shared_ptr<Value> value) {
  // The empty string selects the overload that takes units, which in turn reads the type from the
  // value.
  return create(std::move(name), std::string(), path, std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name,
                                                       std::initializer_list<ValueLoc> path,
                                                       std::shared_ptr<Value> value) {
  return create(std::move(name), std::string(), std::vector<ValueLoc>(path), std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::OrvaneObject object,
                                                       const std::vector<ValueLoc>& path,
                                                       std::shared_ptr<Value> value) {
  // Comes first so that a null value is refused before the solver object is queried.
  value = requireValue(std::move(value));
  DerivedParameter derived = deriveFromObject(object, path);
  // The type is the one found at the object's steps, not value->getType(). The units stay empty,
  // unlike in StudyParameter::create, which looks them up for the object.
  return makeParameterValue(std::move(name), derived.type, std::string(), derived.path,
                            std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::OrvaneObject object,
                                                       std::initializer_list<ValueLoc> path,
                                                       std::shared_ptr<Value> value) {
  return create(std::move(name), object, std::vector<ValueLoc>(path), std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::OrvaneObject object,
                                                       const ValueLoc& step,
                                                       std::shared_ptr<Value> value) {
  return create(std::move(name), object, std::vector<ValueLoc>{step}, std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::OrvaneObject object,
                                                       std::string parameterName,
                                                       std::shared_ptr<Value> value) {
  // Same as the overload with an index, using index 0.
  return create(std::move(name), object, ValueLoc(std::move(parameterName), 0), std::move(value));
}

std::shared_ptr<ParameterValue> ParameterValue::create(std::string name, OV::OrvaneObject object,
                                                       std::string parameterName,
                                                       unsigned long long index,
                                                       std::shared_ptr<Value> value) {
  return create(std::move(name), object, ValueLoc(std::move(parameterName), index),
                std::move(value));
}

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes both by value
std::shared_ptr<ParameterValue> ParameterValue::create(std::shared_ptr<StudyParameter> parameter,
                                                       std::shared_ptr<Value> value) {
  // The given parameter is only read: its name, type and path go into a new object, whose units
  // start empty.
  if (!parameter) throw std::invalid_argument("ParameterValue: the parameter must not be null");
  return makeParameterValue(parameter->getName(), parameter->getType(), std::string(),
                            parameter->getPath(), requireValue(std::move(value)));
}
// NOLINTEND(performance-unnecessary-value-param)

void from_json(const json& source, std::shared_ptr<ParameterValue>& target) {
  // Argument-dependent lookup finds this through the pointer's template argument, which lets the
  // JSON library convert straight to a shared pointer.
  target = Impl::fromJSONAs<ParameterValue>(source);
}

// --- implementations -------------------------------------------------------

namespace Impl {

// The name belongs to the Named base, so it is set through its setter and not in the initialiser
// list.
StudyParameter::StudyParameter(std::string parameterName, OV::ParameterType code) : type(code) {
  setName(std::move(parameterName));
}

StudyParameter::StudyParameter(std::string parameterName, OV::ParameterType code,
                               std::string unitsText)
    : type(code), units(std::move(unitsText)) {
  setName(std::move(parameterName));
}

// Copies the interface bases and moves Impl::Named, the units and the path. A moved-from string is
// valid but unspecified, hence the explicit clear, after which the source has neither units nor
// path. Its type keeps its value.
StudyParameter::StudyParameter(StudyParameter&& other) noexcept
    : Brevant::Named(other),
      Impl::Named(std::move(other)),
      Brevant::JsonSerializable(other),
      Brevant::StudyParameter(other),
      type(other.type),
      units(std::move(other.units)),
      path(std::move(other.path)) {
  // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
  other.units.clear();
  other.path.clear();
}

StudyParameter& StudyParameter::operator=(const StudyParameter& other) {
  if (this != &other) {
    setName(other.getName());
    type = other.type;
    units = other.units;
    path = other.path;
  }
  return *this;
}

StudyParameter& StudyParameter::operator=(StudyParameter&& other) noexcept {
  // The guard is needed: on self-assignment the clear calls below would wipe the object's own
  // units and path.
  if (this != &other) {
    Impl::Named::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    type = other.type;
    units = std::move(other.units);
    other.units.clear();
    path = std::move(other.path);
    other.path.clear();
  }
  return *this;
}

void StudyParameter::appendToPath(ValueLoc step) { path.push_back(std::move(step)); }

// The check sits in the initialiser, so a null pointer throws before the body reads the type from
// the value. No path is taken here; steps are added afterwards with appendToPath.
ParameterValue::ParameterValue(std::string parameterName, std::string unitsText,
                               std::shared_ptr<Value> shared)
    : value(requireValue(std::move(shared))) {
  setName(std::move(parameterName));
  setUnits(std::move(unitsText));
  setType(value->getType());
}

// Moving the shared pointer leaves the source without a value, and toJSON writes null for such an
// object.
ParameterValue::ParameterValue(ParameterValue&& other) noexcept
    : Brevant::Named(other),
      Impl::Named(std::move(other)),
      Brevant::JsonSerializable(other),
      Brevant::StudyParameter(other),
      Impl::StudyParameter(std::move(other)),
      Brevant::ParameterValue(other),
      value(std::move(other.value)) {}

ParameterValue& ParameterValue::operator=(const ParameterValue& other) {
  if (this != &other) {
    Impl::StudyParameter::operator=(other);
    // Copies the pointer, not the Value, so both objects refer to the same one afterwards.
    value = other.value;
  }
  return *this;
}

ParameterValue& ParameterValue::operator=(ParameterValue&& other) noexcept {
  if (this != &other) {
    // Takes over name, type, units and path, and leaves the value to the line below.
    Impl::StudyParameter::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    value = std::move(other.value);
  }
  return *this;
}

}  // namespace Impl
}  // namespace Brevant
