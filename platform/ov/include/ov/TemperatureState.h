#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// Temperature extremes of one state of a thermal result, in parameters
/// "maximumTemperature" and "minimumTemperature" with their units; read as
/// DisplacementState reads its values.
class TemperatureState : public TypedObject<TypeId::TemperatureState> {
 public:
  static constexpr const char* kMaximumTemperatureParam = "maximumTemperature";
  static constexpr const char* kMinimumTemperatureParam = "minimumTemperature";

  using TypedObject::TypedObject;

  float getMaximumTemperature() const;
  float getMinimumTemperature() const;
};

}  // namespace OV
