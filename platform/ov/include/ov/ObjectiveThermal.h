#pragma once

#include <cstdint>

#include "ov/Array.h"
#include "ov/LoadCaseThermal.h"
#include "ov/OrvaneObject.h"

namespace OV {

/// A thermal objective of a part's optimisation. Parameter
/// "applyToThermalCases" (OR) lists the thermal load cases it applies to;
/// a case may be listed more than once.
class ObjectiveThermal : public TypedObject<TypeId::ObjectiveThermal> {
 public:
  static constexpr const char* kApplyToThermalCasesParam = "applyToThermalCases";

  using TypedObject::TypedObject;

  Array<LoadCaseThermal> applyToThermalCases() const;
  /// Case i; null when there is none or it is gone.
  LoadCaseThermal getApplyToThermalCasesItem(std::uint64_t i) const;
};

}  // namespace OV
