#pragma once

#include <cstdint>

#include "ov/Array.h"
#include "ov/SimulationResult.h"
#include "ov/TemperatureState.h"

namespace OV {

/// A thermal result: temperature states owned under "temperatureResults".
class ResultThermal : public TypedObject<TypeId::ResultThermal, SimulationResult> {
 public:
  static constexpr const char* kTemperatureResultsParam = "temperatureResults";

  using TypedObject::TypedObject;

  Array<TemperatureState> temperatureResults() const;
  /// Temperature state i; null when there is none.
  TemperatureState getTemperatureResultsItem(std::uint64_t i) const;
};

}  // namespace OV
