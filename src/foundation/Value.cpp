/*
 * Holds one value that is either plain JSON or a solver object, and converts it to and from
 * documents. The type decides which of the two counts: Object selects obj, and other types select
 * primVal. Plain values pass through one create overload that bounds their nesting, while solver
 * objects are copied on the way in and that copy is destroyed with the Value. The typed get
 * functions read primVal back, and the conversions for ValueLoc at the end serve the path steps of
 * parameters.
 */
#include <brevant/foundation/Value.h>
#include <brevant/foundation/ValueLoc.h>

#include <sstream>

#include <ov/Orvane.h>

#include "foundation/CheckedNumbers.h"
#include "foundation/ClassRegistry.h"
#include "foundation/DocumentWriter.h"
#include "foundation/EnumTables.h"
#include "foundation/JsonNesting.h"
#include "foundation/JsonReading.h"

namespace Brevant {

namespace {

// Both parts are needed: callers go on to dereference getRoot(), and an object without a handle
// has nothing to copy or destroy.
bool ownsObject(const OV::OrvaneObject& object) {
  return object.getHandle() != OV::kNoHandle && object.getRoot() != nullptr;
}

// The library copies an object with the references it needs when it works
// in object-reference mode.
OV::OrvaneObject ownCopyOf(const OV::OrvaneObject& object) {
  if (!ownsObject(object)) return {};
  return object.getRoot()->usesObjectRefs() ? object.collectObjectRefs() : object.CloneObject();
}

}  // namespace

Value::Value() : type(OV::ParameterType::Json) {}

// Works on a copy, so the caller's object stays the caller's and the destructor destroys only what
// this Value made. An empty object gives an empty copy.
Value::Value(const OV::OrvaneObject& object)
    : type(OV::ParameterType::Object), orvaneType(object.type()), obj(ownCopyOf(object)) {}

Value::Value(Value&& other) noexcept
    : JsonSerializable(other),
      type(other.type),
      orvaneType(other.orvaneType),
      obj(other.obj),
      primVal(other.primVal) {
  // Both objects hold the same handle at this point. Resetting the source leaves one owner, so the
  // solver object is not destroyed twice.
  other.obj = OV::OrvaneObject();
}

Value::~Value() {
  if (!ownsObject(obj)) return;
  try {
    // Asks first, because the object may already be gone from its root by the time this Value
    // ends.
    if (obj.exists()) obj.destroy();
  } catch (...) {
    // A destructor must not throw; the library keeps the object then.
  }
}

std::shared_ptr<Value> Value::create(int value) {
  return create(json(value), OV::ParameterType::Int);
}

std::shared_ptr<Value> Value::create(unsigned int value) {
  return create(json(value), OV::ParameterType::Unsigned);
}

std::shared_ptr<Value> Value::create(double value) {
  return create(json(value), OV::ParameterType::Double);
}

std::shared_ptr<Value> Value::create(float value) {
  // Widening to double is exact, so 0.1f is stored as about 0.10000000149 and not as 0.1. The
  // Float code records that the value began as a float.
  return create(json(static_cast<double>(value)), OV::ParameterType::Float);
}

std::shared_ptr<Value> Value::create(bool value) {
  return create(json(value), OV::ParameterType::Bool);
}

// Without this overload a string literal would select create(bool), since pointer to bool is a
// built-in conversion and wins over the one to std::string. The pointer must not be null.
std::shared_ptr<Value> Value::create(const char* value) { return create(std::string(value)); }

std::shared_ptr<Value> Value::create(std::string value) {
  return create(json(std::move(value)), OV::ParameterType::String);
}

std::shared_ptr<Value> Value::create(const json& value, OV::ParameterType code) {
  // Comes before the copy into the new Value, so JSON nested too deeply is refused early. The type
  // code is stored as given and is not compared with the kind of JSON.
  Impl::requireBoundedNesting(value);
  auto created = std::make_shared<Value>();
  created->setType(code);
  created->setPrimitiveValue(value);
  return created;
}

std::shared_ptr<Value> Value::setEnum(std::string text) {
  // Creates a new Value, despite the name. It differs from a string value in its type code alone,
  // so get<std::string> reads it back.
  return create(json(std::move(text)), OV::ParameterType::Enum);
}

std::shared_ptr<Value> Value::create(const OV::OrvaneObject& object) {
  return std::make_shared<Value>(object);
}

std::shared_ptr<Value> Value::create(const json& document) {
  const Impl::DocumentReader reader(document);
  auto created = std::make_shared<Value>();
  created->setType(document.at("type").get<OV::ParameterType>());
  created->setOrvaneType(document.at("orvaneType").get<std::string>());
  // The type must be set before this test, since it decides which key is required: "obj" for an
  // object, "primVal" otherwise. toJSON writes the same one.
  if (created->getType() == OV::ParameterType::Object) {
    created->setSerializedValue(document.at("obj").get<std::string>());
  } else {
    created->setPrimitiveValue(document.at("primVal"));
  }
  return created;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes it by value
void Value::setSerializedValue(std::string text) {
  // Fills obj and leaves the type alone, so the caller sets Object itself, as create does.
  std::stringstream stream(text, std::ios::in | std::ios::out);
  obj = OV::OrvaneObject::deserialize(stream);
}

void Value::toJSON(json& target) const {
  const Impl::DocumentWriter writer;
  json document = createJSON();
  document["type"] = type;
  document["orvaneType"] = orvaneType;
  if (type == OV::ParameterType::Object) {
    document["obj"] = getObject().str();
  } else {
    document["primVal"] = primVal;
  }
  writer.handOver(document, target);
}

OV::OrvaneObject Value::getResolvedRefObj(OV::OrvaneObject root) const {
  if (!ownsObject(obj)) return {};
  // In object-reference mode the references are resolved against the given root; otherwise the
  // root is not used and the result is a plain clone.
  return obj.getRoot()->usesObjectRefs() ? obj.resolveObjectRefs(root) : obj.CloneObject();
}

template <>
int Value::get<int>() const {
  return Impl::checkedNumber<int>(primVal, "int");
}
template <>
unsigned int Value::get<unsigned int>() const {
  return Impl::checkedNumber<unsigned int>(primVal, "unsigned int");
}
template <>
float Value::get<float>() const {
  return Impl::checkedNumber<float>(primVal, "float");
}
template <>
double Value::get<double>() const {
  // Accepts integers as well as floating-point numbers; other JSON kinds raise json::type_error.
  return primVal.get<double>();
}
template <>
bool Value::get<bool>() const {
  // Takes a JSON boolean only: a stored 1 raises json::type_error and is not read as true.
  return primVal.get<bool>();
}
template <>
std::string Value::get<std::string>() const {
  return primVal.get<std::string>();
}
template <>
json Value::get<json>() const {
  return primVal;
}
template <>
OV::OrvaneObject Value::get<OV::OrvaneObject>() const {
  return getObject();
}

void to_json(json& target, const ValueLoc& loc) {
  target = json::object();
  target["name"] = loc.name;
  // Written unsigned, so the marker -1 appears as 18446744073709551615; from_json reads that
  // through its unsigned branch and gets the same 64 bits back.
  target["index"] = static_cast<std::uint64_t>(loc.index);
}

void from_json(const json& source, ValueLoc& loc) {
  // Name and index are read into locals and assigned at the end, so a failure leaves loc
  // unchanged.
  std::string name = source.at("name").get<std::string>();
  const json& index = source.at("index");
  std::uint64_t at = 0;
  switch (index.type()) {
    case json::value_t::number_integer:
      // A negative index keeps its 64 bits: -1 is the whole-parameter marker.
      at = static_cast<std::uint64_t>(index.get<std::int64_t>());
      break;
    case json::value_t::number_unsigned:
      at = index.get<std::uint64_t>();
      break;
    case json::value_t::number_float:
      at = Impl::checkedNumber<std::uint64_t>(index, "an index");
      break;
    default:
      // Uses the JSON library's own exception type and number for a kind mismatch, so callers can
      // handle it like a failed get.
      throw json::type_error::create(
          302, std::string("type must be number, but is ") + index.type_name(), &index);
  }
  loc.name = std::move(name);
  loc.index = at;
}

void from_json(const json& source, std::shared_ptr<Value>& target) {
  target = Impl::fromJSONAs<Value>(source);
}

}  // namespace Brevant
