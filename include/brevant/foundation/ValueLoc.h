#pragma once

#include <string>

#include <brevant/Export.h>
#include <brevant/foundation/Json.h>
#include <ov/Locations.h>

namespace Brevant {

/// One step of a parameter path inside solver objects: a parameter name and
/// an index within it. JSON {"index", "name"}.
struct BREVANT_API ValueLoc {
  std::string name;
  unsigned long long index = 0;

  /// An empty name at index 0.
  ValueLoc() = default;
  /// Index 0 of `parameterName`.
  explicit ValueLoc(std::string parameterName) : name(std::move(parameterName)) {}
  ValueLoc(std::string parameterName, unsigned long long at)
      : name(std::move(parameterName)), index(at) {}
  /// The solver library's location of a value, or of a whole parameter (index 0).
  ValueLoc(const orv3_1::ValueLoc& loc) : name(loc.param.name), index(loc.index) {}  // NOLINT
  ValueLoc(const orv3_1::ParamLoc& loc) : name(loc.name) {}                          // NOLINT
  ValueLoc(const ValueLoc&) = default;
  /// Leaves the source with an empty name.
  ValueLoc(ValueLoc&& other) noexcept : name(std::move(other.name)), index(other.index) {
    other.name.clear();
  }
  ValueLoc& operator=(const ValueLoc&) = default;
  ValueLoc& operator=(ValueLoc&& other) noexcept {
    if (this != &other) {
      name = std::move(other.name);
      other.name.clear();
      index = other.index;
    }
    return *this;
  }
  ~ValueLoc() = default;
};

/// Writes {"index", "name"}.
BREVANT_API void to_json(json& target, const ValueLoc& loc);
/// "index" may be any integer (a negative one keeps its 64 bits) or a
/// floating-point number in [0, 2^64); anything else raises the JSON library's errors.
BREVANT_API void from_json(const json& source, ValueLoc& loc);

}  // namespace Brevant
