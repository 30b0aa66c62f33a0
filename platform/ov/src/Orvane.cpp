/*
 * Implements the root, an in-memory store of typed objects that are addressed by handle and carry
 * named parameters with slots for values or object handles. Methods that touch objects take the
 * store's lock, shared for reading and exclusive for changes, and then work through Store and the
 * helpers below, which take no lock themselves. The mutex is not recursive, so code that holds it
 * must not call a public method that locks again. Strict readers and setters throw Error, while
 * lookups such as getObjectAt report absence with an empty result. A separate registry finds live
 * roots by id.
 */
#include "ov/Orvane.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "Store.h"

namespace OV {

using detail::Object;
using detail::Param;
using detail::Slot;
using detail::Store;
using Code = Error::Code;

namespace {

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;

// The pointers do not own the roots. A root enters itself on construction and removes itself on
// destruction, so the id of a destroyed root finds nothing.
struct RootRegistry {
  std::mutex mutex;
  std::unordered_map<std::uint64_t, Orvane*> roots;
};

RootRegistry& registry() {
  // Built on first use, so a root constructed during static initialization finds it ready. As it
  // is complete before such a root is, it is also destroyed after it.
  static RootRegistry instance;
  return instance;
}

// Atomic, because roots may be constructed on several threads at once and their ids must differ.
std::atomic<std::uint64_t> nextRootId{1};

// Needs the caller's lock. It also works for a missing object, whose type is then left out; a full
// text reads 'appId'[2] of object 7 (LoadCase).
std::string describe(const Store& store, const orv3_1::ValueLoc& loc) {
  const Object* o = store.find(loc.param.handle);
  return "'" + loc.param.name + "'[" + std::to_string(loc.index) + "] of object " +
         std::to_string(loc.param.handle) + (o != nullptr ? " (" + o->type + ")" : std::string());
}

const char* kindText(ParameterType t) {
  const char* text = parameterTypeText(t);
  return text != nullptr ? text : "?";
}

// Strings accept Enum; every other setter accepts its kind and the "E" variant.
bool accepts(ParameterType paramKind, ParameterType setterKind) {
  // The setter's kind is compared as it stands, so callers pass a base kind: Int accepts "I" and
  // "IE" parameters.
  if (setterKind == ParameterType::String) {
    return paramKind == ParameterType::String || paramKind == ParameterType::Enum;
  }
  return baseKind(paramKind) == setterKind;
}

std::uint32_t paramIndexOf(const Object& o, const Param& p) {
  // The index is a pointer difference, so p must be the element inside o.params and not a copy of
  // it.
  return static_cast<std::uint32_t>(&p - o.params.data());
}

[[noreturn]] void throwWrongKind(const Store& store, const orv3_1::ValueLoc& loc, const Param& p,
                                 const char* op) {
  throw Error(Code::WrongKind, std::string("OV: ") + op + " on " + describe(store, loc) +
                                   " of type " + kindText(p.kind));
}

[[noreturn]] void throwBeyondEnd(const Store& store, const orv3_1::ValueLoc& loc, const Param& p,
                                 const char* op) {
  throw Error(Code::IndexOutOfRange, std::string("OV: ") + op + " beyond the end (size " +
                                         std::to_string(p.values.size()) + ") of " +
                                         describe(store, loc));
}

Param& writableParam(Store& store, const orv3_1::ValueLoc& loc, ParameterType setterKind,
                     const char* op) {
  Param& p = store.needParam(loc.param);
  if (!accepts(p.kind, setterKind)) {
    throwWrongKind(store, loc, p, op);
  }
  // An index equal to the size is let through and means append. With three values, index 3 appends
  // and index 4 throws, so a list gets no gaps.
  if (loc.index > p.values.size()) {
    throwBeyondEnd(store, loc, p, op);
  }
  return p;
}

void setPrimitive(Store& store, const orv3_1::ValueLoc& loc, ParameterType setterKind,
                  nlohmann::json value, const char* op) {
  Param& p = writableParam(store, loc, setterKind, op);
  if (loc.index == p.values.size()) {
    p.values.push_back(Slot{std::move(value), kNoHandle});
  } else {
    p.values[loc.index].prim = std::move(value);
  }
}

const Slot& readableSlot(const Store& store, const orv3_1::ValueLoc& loc, ParameterType setterKind,
                         const char* op) {
  const Param& p = store.needParam(loc.param);
  if (!accepts(p.kind, setterKind)) {
    throwWrongKind(store, loc, p, op);
  }
  // Readers stop one earlier than writers: with three values the last readable index is 2.
  if (loc.index >= p.values.size()) {
    throwBeyondEnd(store, loc, p, op);
  }
  return p.values[loc.index];
}

// Writes one object slot, or appends one when the index equals the size. An ObjectRef parameter
// just records the handle; an owning parameter destroys the object it held in that slot and links
// the new one as a child.
void putObject(Store& store, const orv3_1::ValueLoc& loc, Handle object, const char* op) {
  Param& p = store.needParam(loc.param);
  if (!isObjectKind(p.kind)) {
    throwWrongKind(store, loc, p, op);
  }
  if (loc.index > p.values.size()) {
    throwBeyondEnd(store, loc, p, op);
  }
  if (p.kind == ParameterType::ObjectRef) {
    // A reference must name an existing object when it is written. Readers such as getObjectAt
    // look the handle up again, as the target can be gone by then.
    if (object != kNoHandle) store.need(object);
    if (loc.index == p.values.size()) p.values.emplace_back();
    p.values[loc.index].obj = object;
    return;
  }
  // Asked before the slot is changed, so a refused object leaves the old child in place.
  if (object != kNoHandle) store.checkAttachable(loc.param.handle, object);
  if (loc.index == p.values.size()) {
    p.values.emplace_back();
  } else if (const Handle old = p.values[loc.index].obj; old != kNoHandle) {
    store.destroy(old);
  }
  if (object != kNoHandle) {
    const Object& owner = store.need(loc.param.handle);
    // The child is tied to its parent by parameter index and slot index; getLocationInParent turns
    // these back into a name and a position.
    store.link(loc.param.handle, paramIndexOf(owner, p), loc.index, object);
    // Each attachment takes the next number, so a child attached later has the higher one.
    store.need(object).seq = store.nextSeq++;
  }
}

// Splits a filter at the bars and skips empty parts: "Body||Part|" gives Body and Part. A null or
// empty filter gives no names, which matchesFilter takes as no restriction.
std::vector<std::string> splitFilter(const char* filter) {
  std::vector<std::string> names;
  if (filter == nullptr) return names;
  std::string_view rest(filter);
  while (!rest.empty()) {
    const auto bar = rest.find('|');
    const std::string_view part = rest.substr(0, bar);
    if (!part.empty()) names.emplace_back(part);
    // Without this exit npos + 1 would wrap to 0, nothing would be removed and the last name would
    // be added for ever.
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return names;
}

// The names are alternatives and are tested by kind, so "LoadCase" also lets a LoadCaseThermal
// through.
bool matchesFilter(const Store& store, Handle h, const std::vector<std::string>& names) {
  if (names.empty()) return true;
  for (const auto& name : names) {
    if (store.kindOf(h, name)) return true;
  }
  return false;
}

}  // namespace

Orvane::Orvane() : id_(nextRootId++), store_(std::make_unique<Store>()) {
  // The store is already built at this point, so a root that is found by its id has one.
  RootRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.roots.emplace(id_, this);
}

Orvane::~Orvane() {
  RootRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.roots.erase(id_);
}

// The lock covers the lookup alone. The pointer does not keep the root alive; that is up to its
// owner.
Orvane* Orvane::findRoot(std::uint64_t id) noexcept {
  RootRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.roots.find(id);
  return it != r.roots.end() ? it->second : nullptr;
}

// ---- structure -------------------------------------------------------------

Handle Orvane::getParentHandle(Handle object) const {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(object);
  return o != nullptr ? o->parent : kNoHandle;
}

Handle Orvane::getObjectAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(loc.param.handle);
  // A missing object, a missing parameter, a kind that holds no objects and an index past the end
  // all give kNoHandle, so a location can be probed without catching errors.
  if (o == nullptr) return kNoHandle;
  const Param* p = o->findParam(loc.param.name);
  if (p == nullptr || !isObjectKind(p->kind) || loc.index >= p->values.size()) return kNoHandle;
  const Handle h = p->values[loc.index].obj;
  // A slot can still hold the handle of an object that no longer exists; it is reported as empty.
  return store_->find(h) != nullptr ? h : kNoHandle;
}

bool Orvane::getLocationInParent(Handle object, orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(object);
  // A top object has no location. In this case loc keeps its former content.
  if (o == nullptr || o->parent == kNoHandle) return false;
  const Object& parent = store_->need(o->parent);
  loc = orv3_1::ValueLoc(o->parent, parent.params[o->parentParam].name, o->parentIndex);
  return true;
}

// ---- setters ---------------------------------------------------------------

void Orvane::setIntAt(const orv3_1::ValueLoc& loc, int value) {
  const WriteLock lock(store_->mutex);
  setPrimitive(*store_, loc, ParameterType::Int, static_cast<std::int64_t>(value), "setIntAt");
}

void Orvane::setUnsignedAt(const orv3_1::ValueLoc& loc, unsigned int value) {
  const WriteLock lock(store_->mutex);
  setPrimitive(*store_, loc, ParameterType::Unsigned, static_cast<std::uint64_t>(value),
               "setUnsignedAt");
}

void Orvane::setDoubleAt(const orv3_1::ValueLoc& loc, double value) {
  const WriteLock lock(store_->mutex);
  setPrimitive(*store_, loc, ParameterType::Double, value, "setDoubleAt");
}

void Orvane::setFloatAt(const orv3_1::ValueLoc& loc, float value) {
  const WriteLock lock(store_->mutex);
  // Kept as a double, the type that getFloatAt asks the JSON value for.
  setPrimitive(*store_, loc, ParameterType::Float, static_cast<double>(value), "setFloatAt");
}

void Orvane::setBoolAt(const orv3_1::ValueLoc& loc, bool value) {
  const WriteLock lock(store_->mutex);
  setPrimitive(*store_, loc, ParameterType::Bool, value, "setBoolAt");
}

void Orvane::setStringAt(const orv3_1::ValueLoc& loc, const char* value) {
  const WriteLock lock(store_->mutex);
  // Tested under the lock because the message is put together from the store.
  if (value == nullptr) {
    throw Error(Code::BadValue, "OV: setStringAt with a null text on " + describe(*store_, loc));
  }
  setPrimitive(*store_, loc, ParameterType::String, std::string(value), "setStringAt");
}

void Orvane::setObjectAt(const orv3_1::ValueLoc& loc, Handle object) {
  const WriteLock lock(store_->mutex);
  putObject(*store_, loc, object, "setObjectAt");
}

// Replaces the parameter's whole list by a single slot, where setObjectAt changes one slot and
// keeps the rest. Passing kNoHandle leaves one empty slot, so the size is then 1 and not 0.
void Orvane::setObjectParam(const orv3_1::ParamLoc& loc, Handle object) {
  const WriteLock lock(store_->mutex);
  Store& store = *store_;
  Param& p = store.needParam(loc);
  const orv3_1::ValueLoc where(loc, 0);
  if (!isObjectKind(p.kind)) {
    throw Error(Code::WrongKind,
                "OV: setObjectParam on " + describe(store, where) + " of type " + kindText(p.kind));
  }
  if (p.kind == ParameterType::ObjectRef) {
    if (object != kNoHandle) store.need(object);
    p.values.assign(1, Slot{});
    p.values[0].obj = object;
    return;
  }
  // Must come before the old children are destroyed, or a refused object would cost the parameter
  // its content.
  if (object != kNoHandle) store.checkAttachable(loc.handle, object);
  // The handles are gathered first, so that the loop over the slots has ended before destroy
  // changes the store.
  std::vector<Handle> old;
  for (const Slot& s : p.values) {
    if (s.obj != kNoHandle) old.push_back(s.obj);
  }
  for (const Handle h : old) store.destroy(h);
  p.values.assign(1, Slot{});
  if (object != kNoHandle) {
    store.link(loc.handle, paramIndexOf(store.need(loc.handle), p), 0, object);
    store.need(object).seq = store.nextSeq++;
  }
}

// ---- strict readers --------------------------------------------------------

int Orvane::getIntAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  return static_cast<int>(
      readableSlot(*store_, loc, ParameterType::Int, "getIntAt").prim.get<std::int64_t>());
}

unsigned int Orvane::getUnsignedAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  return static_cast<unsigned int>(
      readableSlot(*store_, loc, ParameterType::Unsigned, "getUnsignedAt")
          .prim.get<std::uint64_t>());
}

double Orvane::getDoubleAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  return readableSlot(*store_, loc, ParameterType::Double, "getDoubleAt").prim.get<double>();
}

float Orvane::getFloatAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  // Stored widened from a float, so narrowing back is exact.
  return static_cast<float>(
      readableSlot(*store_, loc, ParameterType::Float, "getFloatAt").prim.get<double>());
}

bool Orvane::getBoolAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  return readableSlot(*store_, loc, ParameterType::Bool, "getBoolAt").prim.get<bool>();
}

const char* Orvane::getStringAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  // get_ref reaches the stored string itself. A copy would be gone on return, while this pointer
  // lasts until the value is changed or removed.
  return readableSlot(*store_, loc, ParameterType::String, "getStringAt")
      .prim.get_ref<const std::string&>()
      .c_str();
}

std::uint64_t Orvane::getParamSize(const orv3_1::ParamLoc& loc) const {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(loc.handle);
  const Param* p = o != nullptr ? o->findParam(loc.name) : nullptr;
  // A missing object or parameter counts as empty, whereas getValueType goes through the strict
  // needParam.
  return p != nullptr ? p->values.size() : 0;
}

ParameterType Orvane::getValueType(const orv3_1::ParamLoc& loc) const {
  const ReadLock lock(store_->mutex);
  return store_->needParam(loc).kind;
}

// ---- object operations -----------------------------------------------------

bool Orvane::objectExists(Handle object) const { return contains(object); }

std::string Orvane::typeOf(Handle object) const {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(object);
  return o != nullptr ? o->type : std::string();
}

const char* Orvane::getParamUnits(Handle object, const std::string& name) const {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(object);
  const Param* p = o != nullptr ? o->findParam(name) : nullptr;
  // The result is never null: it points to the stored units or to a literal.
  return p != nullptr ? p->units.c_str() : "";
}

Handle Orvane::cloneObject(Handle object) {
  const WriteLock lock(store_->mutex);
  // No object clones to no object. Any other handle has to pass need before the copy is made.
  if (object == kNoHandle) return kNoHandle;
  store_->need(object);
  return store_->clone(object);
}

Handle Orvane::collectObjectRefs(Handle object) {
  const WriteLock lock(store_->mutex);
  if (object == kNoHandle) return kNoHandle;
  store_->need(object);
  return store_->collect(object);
}

Handle Orvane::resolveObjectRefs(Handle object, Handle target) {
  const WriteLock lock(store_->mutex);
  if (object == kNoHandle) return kNoHandle;
  store_->need(object);
  // kNoHandle is allowed as a target and passed on to resolve; any other target must exist.
  if (target != kNoHandle) store_->need(target);
  return store_->resolve(object, target);
}

void Orvane::destroyObject(Handle object) {
  const WriteLock lock(store_->mutex);
  store_->destroy(object);
}

std::string Orvane::serializeObject(Handle object) const {
  const ReadLock lock(store_->mutex);
  return detail::serialize(*store_, object, id_);
}

Handle Orvane::deserializeObject(const nlohmann::json& text) {
  const WriteLock lock(store_->mutex);
  return detail::deserialize(*store_, text, id_);
}

// ---- kinds and children ----------------------------------------------------

bool Orvane::usesObjectRefs() const {
  const ReadLock lock(store_->mutex);
  return store_->usesRefs;
}

bool Orvane::isKindOf(Handle object, const char* typeName) const {
  const ReadLock lock(store_->mutex);
  // A null name matches nothing and is stopped before kindOf sees it.
  return typeName != nullptr && store_->kindOf(object, typeName);
}

bool Orvane::hasType(TypeIndex index) const {
  const ReadLock lock(store_->mutex);
  // False for an index past the table as well as for a row that setHasType has switched off.
  return index < store_->available.size() && store_->available[index];
}

// Picks the matching handles under the read lock and calls back afterwards, so the callback works
// on a snapshot: children added meanwhile are not visited, and a handle may name an object that an
// earlier callback destroyed. An object has to pass both filters; "LoadCase" with
// "LoadCaseThermal" leaves only the thermal ones.
void Orvane::forEachChild(Handle parent, const char* typeFilter, bool recursive,
                          const char* typeFilter2, const ChildCallback& callback) const {
  const auto first = splitFilter(typeFilter);
  const auto second = splitFilter(typeFilter2);
  std::vector<Handle> picked;
  {
    const ReadLock lock(store_->mutex);
    const Store& store = *store_;
    std::vector<Handle> candidates;
    if (recursive) {
      candidates = store.preorder(parent, false);
      // The list starts with the parent, which is not its own child. It may be empty, and erasing
      // from an empty vector is undefined.
      if (!candidates.empty()) candidates.erase(candidates.begin());
    } else {
      candidates = store.children(parent);
    }
    for (const Handle h : candidates) {
      if (matchesFilter(store, h, first) && matchesFilter(store, h, second)) picked.push_back(h);
    }
  }
  // Without the lock: a callback may call this root again.
  for (const Handle h : picked) callback(h);
}

void Orvane::forEachChild(Handle parent, const char* typeFilter, bool recursive,
                          const ChildCallback& callback) const {
  // A null second filter lets everything through.
  forEachChild(parent, typeFilter, recursive, nullptr, callback);
}

// ---- building --------------------------------------------------------------

Handle Orvane::createObject(const std::string& typeName) {
  const WriteLock lock(store_->mutex);
  if (typeName.empty()) throw Error(Code::BadValue, "OV: an object needs a type name");
  return store_->create(typeName);
}

void Orvane::declareParam(Handle object, const std::string& name, ParameterType kind,
                          const std::string& units) {
  const WriteLock lock(store_->mutex);
  Object& o = store_->need(object);
  if (name.empty()) throw Error(Code::BadValue, "OV: a parameter needs a name");
  if (!isValidParameterType(kind)) {
    throw Error(Code::BadValue, "OV: parameter type " +
                                    std::to_string(static_cast<std::uint32_t>(kind)) +
                                    " is not in the table");
  }
  if (o.findParam(name) != nullptr) {
    throw Error(Code::DuplicateName,
                "OV: object " + std::to_string(object) + " already has a parameter '" + name + "'");
  }
  // New parameters go to the end, because children know their parameter by index and the existing
  // positions must not shift. Growing the vector can move its elements, so a Param reference must
  // not be kept across this call.
  o.params.push_back(Param{name, kind, units, {}});
}

void Orvane::setParamUnits(const orv3_1::ParamLoc& loc, const std::string& units) {
  const WriteLock lock(store_->mutex);
  store_->needParam(loc).units = units;
}

void Orvane::appendValue(const orv3_1::ParamLoc& loc, const nlohmann::json& value) {
  const WriteLock lock(store_->mutex);
  Param& p = store_->needParam(loc);
  // Object slots need the existence and ownership steps of putObject, which a plain push would
  // pass over.
  if (isObjectKind(p.kind)) {
    throw Error(Code::WrongKind,
                "OV: appendValue on object parameter '" + loc.name + "'; use appendObject");
  }
  // The value is normalized before the push, so one that does not fit its kind leaves the list as
  // it was.
  p.values.push_back(Slot{detail::normalizeValue(p.kind, value), kNoHandle});
}

void Orvane::appendObject(const orv3_1::ParamLoc& loc, Handle object) {
  const WriteLock lock(store_->mutex);
  // Not through getParamSize: that takes the lock again.
  const Object* o = store_->find(loc.handle);
  const Param* p = o != nullptr ? o->findParam(loc.name) : nullptr;
  // The size serves as the index, which putObject takes as an append. It is read under the same
  // exclusive lock as the write, so two threads cannot get the same index. The 0 for a missing
  // parameter has no effect, as putObject looks the parameter up again.
  const std::uint64_t size = p != nullptr ? p->values.size() : 0;
  putObject(*store_, orv3_1::ValueLoc(loc, size), object, "appendObject");
}

std::optional<ParameterType> Orvane::paramKind(const orv3_1::ParamLoc& loc) const noexcept {
  const ReadLock lock(store_->mutex);
  const Object* o = store_->find(loc.handle);
  const Param* p = o != nullptr ? o->findParam(loc.name) : nullptr;
  // A missing object gives the same answer as a missing parameter; callers who need to know which
  // use contains.
  if (p == nullptr) return std::nullopt;
  return p->kind;
}

bool Orvane::contains(Handle object) const noexcept {
  const ReadLock lock(store_->mutex);
  return store_->find(object) != nullptr;
}

// ---- inspection ------------------------------------------------------------

nlohmann::json Orvane::getValueAt(const orv3_1::ValueLoc& loc) const {
  const ReadLock lock(store_->mutex);
  const Param& p = store_->needParam(loc.param);
  if (loc.index >= p.values.size()) {
    throw Error(Code::IndexOutOfRange, "OV: getValueAt beyond the end (size " +
                                           std::to_string(p.values.size()) + ") of " +
                                           describe(*store_, loc));
  }
  const Slot& s = p.values[loc.index];
  // Object slots come back as a handle number, with a vanished object shown as kNoHandle, as in
  // getObjectAt. A missing parameter or an index past the end throws here, though.
  if (isObjectKind(p.kind)) return store_->find(s.obj) != nullptr ? s.obj : kNoHandle;
  return s.prim;
}

std::vector<std::string> Orvane::getParamNames(Handle object) const {
  const ReadLock lock(store_->mutex);
  std::vector<std::string> names;
  for (const Param& p : store_->need(object).params) names.push_back(p.name);
  return names;
}

Orvane::Counters Orvane::counters() const noexcept {
  const ReadLock lock(store_->mutex);
  // Returned by value, so the caller gets a copy taken under the lock.
  return store_->counters;
}

void Orvane::setUsesObjectRefs(bool on) noexcept {
  const WriteLock lock(store_->mutex);
  store_->usesRefs = on;
}

const std::vector<TypeRow>& Orvane::typeTable() const noexcept { return store_->types; }

const TypeRow* Orvane::findType(const std::string& name) const noexcept {
  const ReadLock lock(store_->mutex);
  const auto it = store_->typeByName.find(name);
  return it != store_->typeByName.end() ? &store_->types[it->second] : nullptr;
}

TypeIndex Orvane::addType(const std::string& name, const std::string& className,
                          const std::string& base) {
  const WriteLock lock(store_->mutex);
  Store& store = *store_;
  if (name.empty()) throw Error(Code::BadValue, "OV: a type needs a name");
  if (store.typeByName.count(name) != 0) {
    throw Error(Code::DuplicateName, "OV: type '" + name + "' is already in the table");
  }
  // The base has to be there first. A type therefore cannot name itself or a later type, and the
  // walk up the bases of added types comes to an end.
  if (!base.empty() && store.typeByName.count(base) == 0) {
    throw Error(Code::UnknownType, "OV: base type '" + base + "' is not in the table");
  }
  const auto index = static_cast<TypeIndex>(store.types.size());
  // Row, availability flag and name entry are added together and share one index; typeByName and
  // hasType rely on all three staying in step.
  store.types.push_back({name, index, className, base});
  store.available.push_back(true);
  store.typeByName.emplace(name, index);
  return index;
}

// Switches a type off or on without removing its row, so the indices of the other types stay
// valid. canCast refuses a type while it is off.
void Orvane::setHasType(TypeIndex index, bool available) {
  const WriteLock lock(store_->mutex);
  if (index >= store_->available.size()) {
    throw Error(Code::UnknownType,
                "OV: type index " + std::to_string(index) + " is not in the table");
  }
  store_->available[index] = available;
}

}  // namespace OV
