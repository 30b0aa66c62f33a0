#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ov/Error.h"
#include "ov/Locations.h"
#include "ov/Orvane.h"
#include "ov/ParameterType.h"
#include "ov/TypeTable.h"

namespace OV::detail {

struct Slot {
  nlohmann::json prim;     // primitive kinds
  Handle obj = kNoHandle;  // Object (owned child) and ObjectRef (reference)
};

struct Param {
  std::string name;
  ParameterType kind = ParameterType::Int;
  std::string units;
  std::vector<Slot> values;
};

struct PathStep {
  std::string name;
  std::uint64_t index = 0;
};

struct Object {
  std::string type;
  // Owner through an object parameter; parameter and element never move
  // because slots are cleared, not erased.
  Handle parent = kNoHandle;
  std::uint32_t parentParam = 0;
  std::uint64_t parentIndex = 0;
  // Owner through the hidden list of carried reference copies.
  Handle carrier = kNoHandle;
  // Attach order among siblings.
  std::uint64_t seq = 0;
  std::vector<Param> params;
  std::vector<Handle> carried;
  // Where a carried copy came from, as a path from the top of its original tree.
  bool hasOrigin = false;
  std::vector<PathStep> origin;

  Param* findParam(std::string_view name) noexcept;
  const Param* findParam(std::string_view name) const noexcept;
};

using HandleMap = std::unordered_map<Handle, Handle>;

/// Most containers open at once in an accepted object text.
inline constexpr int kMaxJsonDepth = 64;
/// Deepest container nesting of a Json parameter value, so its text stays readable.
inline constexpr int kMaxValueNesting = 48;

class Store {
 public:
  Store();

  Object* find(Handle h) noexcept;
  const Object* find(Handle h) const noexcept;
  Object& need(Handle h);
  const Object& need(Handle h) const;
  Param& needParam(const orv3_1::ParamLoc& loc);
  const Param& needParam(const orv3_1::ParamLoc& loc) const;

  Handle create(std::string type);
  /// Links a detached child into a slot of `parent` (no checks, no seq change).
  void link(Handle parent, std::uint32_t paramIndex, std::uint64_t index, Handle child);
  /// Checks that `child` may become an owned child below `parent`.
  void checkAttachable(Handle parent, Handle child) const;
  void destroy(Handle h);

  /// Owned children in attach order.
  std::vector<Handle> children(Handle h) const;
  /// The object, then its subtree depth first; carried copies after the
  /// children of their carrier when `withCarried`.
  std::vector<Handle> preorder(Handle h, bool withCarried) const;
  /// Path from the top of the object's original tree.
  std::vector<PathStep> pathOf(Handle h) const;
  /// Follows object parameters from `from`; 0 when a step is missing.
  Handle walk(Handle from, const std::vector<PathStep>& path) const;

  bool kindOf(Handle h, std::string_view typeName) const;

  /// Copies `src` (a subtree in preorder, first element its top) as a new
  /// detached object. Owned links to objects outside `src` are dropped;
  /// references are re-pointed through `local` (filled old -> new), then
  /// through `extra`, else kept. `copied` receives (old, new) in order.
  Handle cloneList(const std::vector<Handle>& src, HandleMap& local, const HandleMap* extra,
                   std::vector<std::pair<Handle, Handle>>* copied);
  Handle clone(Handle h);
  Handle collect(Handle h);
  Handle resolve(Handle h, Handle target);

  /// Taken by every operation of the root: shared to read, exclusive to change.
  mutable std::shared_mutex mutex;
  std::vector<std::unique_ptr<Object>> objects;  // index = handle - 1
  std::uint64_t nextSeq = 1;
  Orvane::Counters counters;
  bool usesRefs = false;

  std::vector<TypeRow> types;
  std::vector<bool> available;
  std::unordered_map<std::string, TypeIndex> typeByName;
};

/// Checks `value` against `kind` and gives the stored form; Error(BadValue).
nlohmann::json normalizeValue(ParameterType kind, const nlohmann::json& value);
/// Texts of the store (see Serialize.cpp).
std::string serialize(const Store& store, Handle top, std::uint64_t rootId);
Handle deserialize(Store& store, const nlohmann::json& text, std::uint64_t rootId);
/// Parses with bounded nesting; Error(Format) on bad text.
nlohmann::json parseBounded(std::istream& in);

}  // namespace OV::detail
