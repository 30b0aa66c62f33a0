#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// Extremes of one displacement state of an elastic result, each in the
/// parameter of the getter's name (e.g. "maximumStress") with its units.
/// The getters read value 0 of any numeric kind as float (beyond the range
/// of float: infinity of that sign) and are strict like the root's readers.
class DisplacementState : public TypedObject<TypeId::DisplacementState> {
 public:
  static constexpr const char* kMaximumMagnitudeDisplacementParam = "maximumMagnitudeDisplacement";
  static constexpr const char* kMinimumMagnitudeDisplacementParam = "minimumMagnitudeDisplacement";
  static constexpr const char* kMaximumStressParam = "maximumStress";
  static constexpr const char* kMinimumStressParam = "minimumStress";

  using TypedObject::TypedObject;

  float getMaximumMagnitudeDisplacement() const;
  float getMinimumMagnitudeDisplacement() const;
  float getMaximumStress() const;
  float getMinimumStress() const;
};

}  // namespace OV
