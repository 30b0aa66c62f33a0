#pragma once

#include "ov/ObjectiveThermal.h"

namespace OV {

/// Total thermal energy objective with its solved energy in parameter
/// "resultEnergy" (with units).
class TotalThermalEnergy : public TypedObject<TypeId::TotalThermalEnergy, ObjectiveThermal> {
 public:
  static constexpr const char* kResultEnergyParam = "resultEnergy";

  using TypedObject::TypedObject;

  /// Value 0 of "resultEnergy" (any numeric kind); strict like the root's readers.
  double getResultEnergy() const;
};

}  // namespace OV
