#pragma once

#include <cstdint>

#include "ov/Material.h"
#include "ov/OrvaneObject.h"
#include "ov/SimulateAsType.h"

namespace OV {

/// A body. Parameters: "simulateAs" (I, a SimulateAsType code) and
/// "materials" (O or OR, the body's materials in order).
class Body : public TypedObject<TypeId::Body> {
 public:
  static constexpr const char* kSimulateAsParam = "simulateAs";
  static constexpr const char* kMaterialsParam = "materials";

  using TypedObject::TypedObject;

  /// Strict like the root's readers.
  SimulateAsType getSimulateAs() const;
  /// Material i; a null Material when there is none.
  Material getMaterialsItem(std::uint64_t i) const;
};

}  // namespace OV
