#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace OV {

/// Object handle inside one root. Handles are never reused, so a stale
/// handle can always be recognised; 0 means "no object".
using Handle = std::uint64_t;

inline constexpr Handle kNoHandle = 0;

/// Index marker meaning "the parameter as a whole" (all ones).
inline constexpr std::uint64_t kWholeParam = std::numeric_limits<std::uint64_t>::max();

}  // namespace OV

namespace orv3_1 {

/// A parameter of one object.
struct ParamLoc {
  OV::Handle handle = OV::kNoHandle;
  std::string name;

  ParamLoc() = default;
  ParamLoc(OV::Handle h, std::string n) : handle(h), name(std::move(n)) {}
};

/// One element of a parameter's value list.
struct ValueLoc {
  ParamLoc param;
  std::uint64_t index = 0;

  ValueLoc() = default;
  ValueLoc(ParamLoc p, std::uint64_t i) : param(std::move(p)), index(i) {}
  ValueLoc(OV::Handle h, std::string n, std::uint64_t i) : param(h, std::move(n)), index(i) {}
};

}  // namespace orv3_1
