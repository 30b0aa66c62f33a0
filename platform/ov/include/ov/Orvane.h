#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ov/Error.h"
#include "ov/Locations.h"
#include "ov/ParameterType.h"
#include "ov/TypeTable.h"

namespace OV {

namespace detail {
class Store;
}

/// Root of one in-memory object store: every object, its parameters and the
/// type table live here, addressed by handles. Objects are created detached
/// (top objects); an Object parameter owns the children in its slots, an
/// ObjectRef parameter only refers. Destroying the root frees everything.
///
/// Threading: every operation locks the root's store, shared to read and
/// exclusive to change, so several threads may clone, destroy, read and
/// change different objects of one root at once. forEachChild calls its
/// callback without the lock. Texts and rows it gives (getStringAt,
/// getParamUnits, typeTable, findType) stay valid only while no thread
/// changes that object or the type table; the type table is set up before
/// the root is shared.
///
/// Error policy: setters and the strict readers (get...At, getValueType,
/// getValueAt) throw OV::Error and change nothing when they throw; queries
/// that can say "none" (getObjectAt, getParentHandle, getParamUnits,
/// getLocationInParent, forEachChild, isKindOf) never throw for a missing
/// object or parameter.
///
/// Every platform operation is virtual so a test can derive and inject
/// faults; the building and inspection helpers are not, so a builder keeps
/// working underneath an overridden setter.
class Orvane {
 public:
  using ChildCallback = std::function<void(Handle)>;

  struct Counters {
    std::uint64_t created = 0;
    std::uint64_t destroyed = 0;  ///< by destroy(); not those freed with the root
    std::uint64_t live = 0;
  };

  Orvane();
  virtual ~Orvane();
  Orvane(const Orvane&) = delete;
  Orvane& operator=(const Orvane&) = delete;

  /// Process-unique id, written into object texts so a text finds its root again.
  std::uint64_t id() const noexcept { return id_; }

  // ---- structure ---------------------------------------------------------

  /// Owner through an object parameter; 0 for a top object or an unknown handle.
  virtual Handle getParentHandle(Handle object) const;
  /// Object held (O) or referred to (OR) there; 0 when none, or when the referred object is gone.
  virtual Handle getObjectAt(const orv3_1::ValueLoc& loc) const;
  /// Place of an object in its parent (loc.param.handle = parent); false at the top.
  virtual bool getLocationInParent(Handle object, orv3_1::ValueLoc& loc) const;

  // ---- setters -----------------------------------------------------------
  // An index below the list size replaces that element, index == size
  // appends, a larger index throws IndexOutOfRange. The parameter must
  // exist and be of the setter's kind or its "E" variant (strings also
  // accept Enum), otherwise NoParameter / WrongKind.

  virtual void setIntAt(const orv3_1::ValueLoc& loc, int value);
  virtual void setUnsignedAt(const orv3_1::ValueLoc& loc, unsigned int value);
  virtual void setDoubleAt(const orv3_1::ValueLoc& loc, double value);
  virtual void setFloatAt(const orv3_1::ValueLoc& loc, float value);
  virtual void setBoolAt(const orv3_1::ValueLoc& loc, bool value);
  /// `value` must not be null (BadValue).
  virtual void setStringAt(const orv3_1::ValueLoc& loc, const char* value);
  /// Object parameter: `object` (a detached top object of this root, or 0 to
  /// clear) becomes the owned child there; a child it replaces is destroyed.
  /// ObjectRef parameter: stores a reference to `object` (0 clears).
  virtual void setObjectAt(const orv3_1::ValueLoc& loc, Handle object);
  /// The parameter then holds exactly `object` (same rules as setObjectAt);
  /// previously owned children are destroyed.
  virtual void setObjectParam(const orv3_1::ParamLoc& loc, Handle object);

  // ---- strict readers ----------------------------------------------------
  // Same kind rules as the setters; the location must hold a value.

  virtual int getIntAt(const orv3_1::ValueLoc& loc) const;
  virtual unsigned int getUnsignedAt(const orv3_1::ValueLoc& loc) const;
  virtual double getDoubleAt(const orv3_1::ValueLoc& loc) const;
  virtual float getFloatAt(const orv3_1::ValueLoc& loc) const;
  virtual bool getBoolAt(const orv3_1::ValueLoc& loc) const;
  /// Valid until that element changes or its object is destroyed.
  virtual const char* getStringAt(const orv3_1::ValueLoc& loc) const;
  /// Number of elements; 0 when the object or parameter is missing.
  virtual std::uint64_t getParamSize(const orv3_1::ParamLoc& loc) const;
  /// Throws NoObject / NoParameter when missing.
  virtual ParameterType getValueType(const orv3_1::ParamLoc& loc) const;

  // ---- object operations (what OrvaneObject forwards to) -----------------

  virtual bool objectExists(Handle object) const;
  /// Type name; empty for an unknown handle.
  virtual std::string typeOf(Handle object) const;
  /// Units of a parameter; "" when the object or parameter is missing. Never null.
  virtual const char* getParamUnits(Handle object, const std::string& name) const;
  /// Deep copy as a new detached top object; references into the copied
  /// subtree point into the copy, others are kept. 0 for handle 0.
  virtual Handle cloneObject(Handle object);
  /// Deep copy that also carries deep copies of every object it refers to
  /// outside itself (transitively), so it is self-contained.
  virtual Handle collectObjectRefs(Handle object);
  /// Deep copy whose references to objects outside it are re-pointed to the
  /// object at the same path below `target` (same type required); carried
  /// copies still needed are kept, the others dropped.
  virtual Handle resolveObjectRefs(Handle object, Handle target);
  /// Frees the object and everything it owns, and clears its slot in its
  /// owner. Unknown handles are ignored.
  virtual void destroyObject(Handle object);
  /// Object text (compact JSON); throws NoObject for an unknown handle.
  virtual std::string serializeObject(Handle object) const;
  /// Rebuilds an object from a parsed text into this root (validated fully
  /// before anything is made); returns the new top handle.
  virtual Handle deserializeObject(const nlohmann::json& text);

  // ---- kinds and children ------------------------------------------------

  virtual bool usesObjectRefs() const;
  /// True when the object's type is `typeName` or has it as an ancestor in
  /// the type table. Independent of hasType.
  virtual bool isKindOf(Handle object, const char* typeName) const;
  /// True when the index is in the table and not switched off.
  virtual bool hasType(TypeIndex index) const;
  /// Reports owned children of `parent` (all descendants, depth first, when
  /// `recursive`) that are a kind of a type in `typeFilter` ("A|B"; null or
  /// empty = any) and in `typeFilter2` (same syntax, null or empty = any),
  /// children of one object in the order they were attached. The set of
  /// reported objects is fixed before the first callback.
  virtual void forEachChild(Handle parent, const char* typeFilter, bool recursive,
                            const char* typeFilter2, const ChildCallback& callback) const;
  /// Same with no second filter. A derived class overriding the virtual
  /// needs `using Orvane::forEachChild;` to keep this overload visible.
  void forEachChild(Handle parent, const char* typeFilter, bool recursive,
                    const ChildCallback& callback) const;

  // ---- building (not part of the platform interface) ---------------------

  Handle createObject(const std::string& typeName);
  void declareParam(Handle object, const std::string& name, ParameterType kind,
                    const std::string& units = {});
  void setParamUnits(const orv3_1::ParamLoc& loc, const std::string& units);
  /// Appends a primitive value; numbers are checked against the kind's range.
  void appendValue(const orv3_1::ParamLoc& loc, const nlohmann::json& value);
  /// Appends an owned child (Object) or a reference (ObjectRef).
  void appendObject(const orv3_1::ParamLoc& loc, Handle object);
  /// Kind of a parameter; nullopt when the object or parameter is missing.
  std::optional<ParameterType> paramKind(const orv3_1::ParamLoc& loc) const noexcept;
  /// Whether the handle names a live object (what objectExists answers by default).
  bool contains(Handle object) const noexcept;

  // ---- inspection and test controls --------------------------------------

  /// Stored element: the primitive value, or the held handle (0 = none) for
  /// object kinds; strict like the readers.
  nlohmann::json getValueAt(const orv3_1::ValueLoc& loc) const;
  /// Parameter names in declaration order; Error(NoObject) when missing.
  std::vector<std::string> getParamNames(Handle object) const;
  Counters counters() const noexcept;
  void setUsesObjectRefs(bool on) noexcept;

  const std::vector<TypeRow>& typeTable() const noexcept;
  const TypeRow* findType(const std::string& name) const noexcept;
  /// New row; `base` must be empty or a known type (UnknownType), the name new (DuplicateName).
  TypeIndex addType(const std::string& name, const std::string& className, const std::string& base);
  /// Switches hasType of one row (UnknownType for an index outside the table).
  void setHasType(TypeIndex index, bool available);

  /// Live root with that id, or nullptr (thread-safe).
  static Orvane* findRoot(std::uint64_t id) noexcept;

 private:
  std::uint64_t id_;
  std::unique_ptr<detail::Store> store_;
};

}  // namespace OV
