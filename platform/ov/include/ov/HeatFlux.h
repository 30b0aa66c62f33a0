#pragma once

#include <cstdint>

#include "ov/Array.h"
#include "ov/LoadCaseThermal.h"
#include "ov/OrvaneObject.h"

namespace OV {

/// A heat flux owned by a part: its solved flux in parameter "flux" (with
/// units) and, in "applyToThermalCases" (OR), the thermal load cases it
/// applies to.
class HeatFlux : public TypedObject<TypeId::HeatFlux> {
 public:
  static constexpr const char* kApplyToThermalCasesParam = "applyToThermalCases";
  static constexpr const char* kFluxParam = "flux";

  using TypedObject::TypedObject;

  Array<LoadCaseThermal> applyToThermalCases() const;
  /// Case i; null when there is none or it is gone.
  LoadCaseThermal getApplyToThermalCasesItem(std::uint64_t i) const;
  /// Value 0 of "flux" (any numeric kind); strict like the root's readers.
  double getFlux() const;
};

}  // namespace OV
