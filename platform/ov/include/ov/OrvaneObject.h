#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "ov/Locations.h"
#include "ov/ParameterType.h"
#include "ov/TypeTable.h"

namespace OV {

class Orvane;
class OrvaneObject;
class OrvaneValueLoc;

template <class T>
bool canCast(const OrvaneObject& object);

/// A handle to one object of one root. Freely copied; a copy owns nothing.
/// A null handle or a null root means "no object".
class OrvaneObject {
 public:
  OrvaneObject() noexcept = default;
  OrvaneObject(Orvane* root, Handle handle) noexcept : handle_(handle), root_(root) {}

  Handle getHandle() const noexcept { return handle_; }
  Orvane* getRoot() const noexcept { return root_; }
  bool isNull() const noexcept { return handle_ == kNoHandle || root_ == nullptr; }

  /// Type name; empty when there is no object.
  std::string type() const;
  /// Text of the object and everything it owns; "null" for no object.
  /// Throws Error(NoObject) for a destroyed object.
  std::string str() const;
  /// Rebuilds an object from str() text. The object goes into the root of
  /// the innermost DeserializeScope of this thread, else into the live root
  /// whose id the text names; Error(NoRoot) when there is neither, and
  /// Error(Format) for text that cannot be read. "null" gives no object.
  static OrvaneObject deserialize(std::istream& in);

  /// New detached deep copy owned by whoever destroys it; null for no object.
  OrvaneObject CloneObject() const;
  /// New detached copy that carries copies of the objects it refers to.
  OrvaneObject collectObjectRefs() const;
  /// New detached copy whose outside references point below `target`
  /// (which must be in the same root: Error(WrongRoot)).
  OrvaneObject resolveObjectRefs(const OrvaneObject& target) const;

  bool exists() const;
  /// Frees the object and what it owns; no effect when there is no object.
  void destroy() const;

  /// Object held or referred to by parameter `name` at `index`; null when none.
  OrvaneObject ValueO(const std::string& name, std::uint64_t index = 0) const;
  /// Units of parameter `name`; "" when missing. Valid until the units change.
  const char* ParamUnits(const std::string& name) const;
  /// Fills (root, parent, parameter name, index); false at the top or with no object.
  bool getValueLocInParent(OrvaneValueLoc& loc) const;

  friend bool operator==(const OrvaneObject& a, const OrvaneObject& b) noexcept {
    return a.handle_ == b.handle_ && a.root_ == b.root_;
  }
  friend bool operator!=(const OrvaneObject& a, const OrvaneObject& b) noexcept {
    return !(a == b);
  }

 protected:
  /// True when `root` is set and its type table row `index` is the wrapper
  /// class `className` (guards a typed cast against a mismatched library).
  static bool validateLibrary(const Orvane* root, TypeIndex index, const char* className);

  template <class T>
  friend bool canCast(const OrvaneObject& object);

 private:
  Handle handle_ = kNoHandle;
  Orvane* root_ = nullptr;
};

static_assert(sizeof(OrvaneObject) == 16, "OrvaneObject is a handle plus a root pointer");

/// A value location together with its root.
class OrvaneValueLoc : public orv3_1::ValueLoc {
 public:
  OrvaneValueLoc() = default;
  OrvaneValueLoc(Orvane* root, Handle handle, std::string name, std::uint64_t valueIndex)
      : orv3_1::ValueLoc(handle, std::move(name), valueIndex), root_(root) {}
  OrvaneValueLoc(Orvane* root, const orv3_1::ParamLoc& loc, std::uint64_t valueIndex)
      : orv3_1::ValueLoc(loc, valueIndex), root_(root) {}

  Orvane* getRoot() const noexcept { return root_; }
  Handle getHandle() const noexcept { return param.handle; }
  const std::string& getName() const noexcept { return param.name; }
  std::uint64_t getIndex() const noexcept { return index; }
  /// The object that holds the parameter.
  OrvaneObject getObject() const noexcept { return {root_, param.handle}; }

  /// Type of the parameter; throws Error(NoObject/NoParameter) when missing.
  ParameterType valueType() const;

 private:
  Orvane* root_ = nullptr;
};

/// Makes OrvaneObject::deserialize on this thread read into `target` while
/// alive (innermost wins). For texts made in another process or root;
/// `target` must outlive the scope.
class DeserializeScope {
 public:
  explicit DeserializeScope(Orvane& target);
  ~DeserializeScope();
  DeserializeScope(const DeserializeScope&) = delete;
  DeserializeScope& operator=(const DeserializeScope&) = delete;
};

/// Thin typed view of an object; the wrapper types derive from it.
/// `Base` is the wrapper of the base type (OrvaneObject at the top).
template <TypeIndex Index, class Base = OrvaneObject>
class TypedObject : public Base {
 public:
  TypedObject() noexcept = default;
  TypedObject(Orvane* root, Handle handle) noexcept : Base(root, handle) {}

  static const char* getTypeName() noexcept { return builtinType(Index).name; }
  static TypeIndex typeIndex() noexcept { return Index; }
  static const char* getClassName() noexcept { return builtinType(Index).className; }
};

}  // namespace OV
