/*
 * Builds object trees on a root through Node values that carry the root and a handle, so that
 * calls can be chained. Builder creates or looks up the object to start from; Node then declares a
 * parameter on its first use and appends values, owned children or references. The paths for plain
 * values check kind and content before they declare anything, so a refused value leaves no empty
 * parameter behind. Each step locks the root on its own, so a chain as a whole is not atomic.
 */
#include "ov/Builder.h"

#include "Store.h"

namespace OV {

using Code = Error::Code;

namespace {

// Typed overloads keep an existing parameter's kind when it takes the value.
bool compatible(ParameterType existing, ParameterType implied) {
  // Text also fits an existing Enum parameter, while other values need the same base kind: an int
  // goes into "I" or "IE" but is refused for "D".
  if (implied == ParameterType::String) {
    return existing == ParameterType::String || existing == ParameterType::Enum;
  }
  return baseKind(existing) == baseKind(implied);
}

[[noreturn]] void wrongKind(const std::string& name, ParameterType existing) {
  const char* text = parameterTypeText(existing);
  throw Error(Code::WrongKind,
              "OV: parameter '" + name + "' is of type " + (text != nullptr ? text : "?"));
}

}  // namespace

// Declares the parameter on first use. Later calls replace its units if some are given and
// otherwise leave the stored ones alone. Kinds are not compared here, so callers have to do that
// first.
void Node::ensure(const std::string& name, ParameterType kind, const std::string& units) const {
  const orv3_1::ParamLoc loc(handle_, name);
  if (!root_->paramKind(loc)) {
    root_->declareParam(handle_, name, kind, units);
  } else if (!units.empty()) {
    root_->setParamUnits(loc, units);
  }
}

Node Node::append(const std::string& name, ParameterType kind, const nlohmann::json& value,
                  const std::string& units) const {
  const orv3_1::ParamLoc loc(handle_, name);
  const auto existing = root_->paramKind(loc);
  if (existing && !compatible(*existing, kind)) wrongKind(name, *existing);
  // An existing parameter's own kind decides, because appendValue will normalize against that one
  // too. The result is dropped: the call is made for its exception.
  detail::normalizeValue(existing ? *existing : kind, value);  // refuse before declaring
  ensure(name, kind, units);
  root_->appendValue(loc, value);
  return *this;
}

Node Node::add(const std::string& param, const std::string& type) const {
  const orv3_1::ParamLoc loc(handle_, param);
  const auto existing = root_->paramKind(loc);
  if (existing && *existing != ParameterType::Object) wrongKind(param, *existing);
  // paramKind gives nothing for a missing object as well as for a missing parameter, so the two
  // are told apart here.
  if (!root_->contains(handle_)) {
    throw Error(Code::NoObject, "OV: no object with handle " + std::to_string(handle_));
  }
  // Tested before createObject, so that a refusal leaves neither an empty parameter nor a child
  // without an owner.
  if (type.empty()) throw Error(Code::BadValue, "OV: an object needs a type name");
  ensure(param, ParameterType::Object, {});
  const Handle child = root_->createObject(type);
  root_->appendObject(loc, child);
  return Node(*root_, child);
}

// Takes an object that already lives in this root and makes it an owned child under the same
// handle. A view without a root fails the root test as well.
Node Node::attach(const std::string& param, const OrvaneObject& child) const {
  if (child.getRoot() != root_)
    throw Error(Code::WrongRoot, "OV: attach of an object of another root");
  const orv3_1::ParamLoc loc(handle_, param);
  const auto existing = root_->paramKind(loc);
  if (existing && *existing != ParameterType::Object) wrongKind(param, *existing);
  ensure(param, ParameterType::Object, {});
  root_->appendObject(loc, child.getHandle());
  return *this;
}

Node Node::ref(const std::string& param, const OrvaneObject& target) const {
  if (!target.isNull() && target.getRoot() != root_) {
    throw Error(Code::WrongRoot, "OV: reference to an object of another root");
  }
  const orv3_1::ParamLoc loc(handle_, param);
  const auto existing = root_->paramKind(loc);
  if (existing && *existing != ParameterType::ObjectRef) wrongKind(param, *existing);
  ensure(param, ParameterType::ObjectRef, {});
  // A null target still fills a slot with kNoHandle, so the references after it keep their
  // positions.
  root_->appendObject(loc, target.isNull() ? kNoHandle : target.getHandle());
  return *this;
}

Node Node::param(const std::string& name, int value, const std::string& units) const {
  return append(name, ParameterType::Int, value, units);
}

Node Node::param(const std::string& name, unsigned int value, const std::string& units) const {
  return append(name, ParameterType::Unsigned, value, units);
}

Node Node::param(const std::string& name, double value, const std::string& units) const {
  return append(name, ParameterType::Double, value, units);
}

Node Node::param(const std::string& name, float value, const std::string& units) const {
  // A double holds each float exactly, so nothing is lost in this widening.
  return append(name, ParameterType::Float, static_cast<double>(value), units);
}

Node Node::param(const std::string& name, bool value, const std::string& units) const {
  return append(name, ParameterType::Bool, value, units);
}

Node Node::param(const std::string& name, const char* value, const std::string& units) const {
  // Making a std::string from a null pointer is undefined, so null is refused first.
  if (value == nullptr) throw Error(Code::BadValue, "OV: null text for parameter '" + name + "'");
  return append(name, ParameterType::String, std::string(value), units);
}

Node Node::param(const std::string& name, const std::string& value,
                 const std::string& units) const {
  return append(name, ParameterType::String, value, units);
}

// A kind named by the caller must equal the existing one exactly: "I" is refused for an "IE"
// parameter, which the int overload would accept.
Node Node::param(const std::string& name, ParameterType kind, const nlohmann::json& value,
                 const std::string& units) const {
  const auto existing = root_->paramKind(orv3_1::ParamLoc(handle_, name));
  if (existing && *existing != kind) wrongKind(name, *existing);
  return append(name, kind, value, units);
}

Node Node::list(const std::string& name, ParameterType kind,
                std::initializer_list<nlohmann::json> values, const std::string& units) const {
  const auto existing = root_->paramKind(orv3_1::ParamLoc(handle_, name));
  if (existing && *existing != kind) wrongKind(name, *existing);
  // The whole list is tried before the first append, so one bad entry refuses all of it. An empty
  // list still declares the parameter.
  for (const auto& v : values) detail::normalizeValue(kind, v);
  ensure(name, kind, units);
  for (const auto& v : values) root_->appendValue(orv3_1::ParamLoc(handle_, name), v);
  return *this;
}

Node Node::declare(const std::string& name, ParameterType kind, const std::string& units) const {
  root_->declareParam(handle_, name, kind, units);
  return *this;
}

// The recipe comes first, so an empty recipe type throws before a Spec object exists. The Spec
// then owns the recipe and is itself a top object.
Spec Builder::makeSpec(const std::string& recipeType) const {
  const Handle recipe = root_->createObject(recipeType);
  const Handle spec = root_->createObject(Spec::getTypeName());
  root_->declareParam(spec, Spec::kRecipeParam, ParameterType::Object);
  root_->appendObject(orv3_1::ParamLoc(spec, Spec::kRecipeParam), recipe);
  return Spec(root_, spec);
}

Node Builder::object(const std::string& type) const {
  return Node(*root_, root_->createObject(type));
}

Node Builder::on(const OrvaneObject& object) const {
  // A view without a root passes this test and is left to the next one, which reports it as no
  // object.
  if (object.getRoot() != nullptr && object.getRoot() != root_) {
    throw Error(Code::WrongRoot, "OV: object of another root");
  }
  if (object.isNull() || !root_->contains(object.getHandle())) {
    throw Error(Code::NoObject, "OV: no object to build on");
  }
  return Node(*root_, object.getHandle());
}

}  // namespace OV
