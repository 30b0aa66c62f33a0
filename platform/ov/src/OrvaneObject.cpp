/*
 * Gives null-tolerant access to objects that live inside an Orvane root. An OrvaneObject pairs a
 * root pointer with a handle; its methods test isNull() first and then forward the handle to the
 * root, so a null object yields an empty result instead of touching the store. Reading an object
 * from text needs a root to put it in, taken from the innermost DeserializeScope of the current
 * thread or else found through the id in the text.
 */
#include "ov/OrvaneObject.h"

#include <cstring>
#include <istream>
#include <vector>

#include "Store.h"
#include "ov/Orvane.h"

namespace OV {

namespace {

std::vector<Orvane*>& scopeStack() {
  thread_local std::vector<Orvane*> stack;
  return stack;
}

}  // namespace

DeserializeScope::DeserializeScope(Orvane& target) { scopeStack().push_back(&target); }

// Removes whatever scope is on top, so scopes must end in reverse order of creation and on the
// thread that opened them.
DeserializeScope::~DeserializeScope() { scopeStack().pop_back(); }

std::string OrvaneObject::type() const { return isNull() ? std::string() : root_->typeOf(handle_); }

std::string OrvaneObject::str() const {
  return isNull() ? std::string("null") : root_->serializeObject(handle_);
}

OrvaneObject OrvaneObject::deserialize(std::istream& in) {
  const nlohmann::json doc = detail::parseBounded(in);
  if (doc.is_null()) return {};
  Orvane* target = scopeStack().empty() ? nullptr : scopeStack().back();
  // With an active scope the root id in the text picks no target here, so text written by one root
  // can be read into another. Without a scope that id must name a root that findRoot still knows.
  if (target == nullptr) {
    if (!doc.is_object()) {
      throw Error(Error::Code::Format, "OV: cannot read object text: not a JSON object");
    }
    const auto it = doc.find("root");
    if (it == doc.end() || !it->is_number_unsigned()) {
      throw Error(Error::Code::Format, "OV: cannot read object text: no root id");
    }
    target = Orvane::findRoot(it->get<std::uint64_t>());
    if (target == nullptr) {
      throw Error(Error::Code::NoRoot, "OV: root " + std::to_string(it->get<std::uint64_t>()) +
                                           " of the object text is gone and no "
                                           "DeserializeScope is active");
    }
  }
  return {target, target->deserializeObject(doc)};
}

OrvaneObject OrvaneObject::CloneObject() const {
  return isNull() ? OrvaneObject() : OrvaneObject(root_, root_->cloneObject(handle_));
}

OrvaneObject OrvaneObject::collectObjectRefs() const {
  return isNull() ? OrvaneObject() : OrvaneObject(root_, root_->collectObjectRefs(handle_));
}

OrvaneObject OrvaneObject::resolveObjectRefs(const OrvaneObject& target) const {
  if (isNull()) return {};
  if (!target.isNull() && target.root_ != root_) {
    throw Error(Error::Code::WrongRoot, "OV: resolveObjectRefs against an object of another root");
  }
  // A null target is allowed and is passed on as kNoHandle; only a target from a different root is
  // rejected.
  return {root_, root_->resolveObjectRefs(handle_, target.isNull() ? kNoHandle : target.handle_)};
}

bool OrvaneObject::exists() const { return !isNull() && root_->objectExists(handle_); }

void OrvaneObject::destroy() const {
  if (!isNull()) root_->destroyObject(handle_);
}

OrvaneObject OrvaneObject::ValueO(const std::string& name, std::uint64_t index) const {
  if (isNull()) return {};
  const Handle h = root_->getObjectAt(orv3_1::ValueLoc(handle_, name, index));
  return h != kNoHandle ? OrvaneObject(root_, h) : OrvaneObject();
}

const char* OrvaneObject::ParamUnits(const std::string& name) const {
  if (isNull()) return "";
  const char* units = root_->getParamUnits(handle_, name);
  return units != nullptr ? units : "";
}

bool OrvaneObject::getValueLocInParent(OrvaneValueLoc& loc) const {
  if (isNull()) return false;
  orv3_1::ValueLoc where;
  if (!root_->getLocationInParent(handle_, where)) return false;
  // Written only after the lookup succeeds, so the caller's loc keeps its old value whenever this
  // returns false.
  loc = OrvaneValueLoc(root_, where.param, where.index);
  return true;
}

bool OrvaneObject::validateLibrary(const Orvane* root, TypeIndex index, const char* className) {
  if (root == nullptr || className == nullptr) return false;
  const auto& table = root->typeTable();
  return index < table.size() && table[index].className == className;
}

ParameterType OrvaneValueLoc::valueType() const {
  if (root_ == nullptr) throw Error(Error::Code::NoObject, "OV: value location without a root");
  return root_->getValueType(param);
}

}  // namespace OV
