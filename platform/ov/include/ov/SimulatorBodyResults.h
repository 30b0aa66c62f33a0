#pragma once

#include "ov/OrvaneObject.h"
#include "ov/Simulate.h"

namespace OV {

/// The solver results of one body for one design step, owned below the
/// body. Parameter "forStep" (OR) refers to the step; the result objects
/// are owned below it.
class SimulatorBodyResults : public TypedObject<TypeId::SimulatorBodyResults> {
 public:
  static constexpr const char* kForStepParam = "forStep";

  using TypedObject::TypedObject;

  /// The step, viewed as a Simulate whatever kind of step it is; null when none.
  Simulate getForStep() const;
};

}  // namespace OV
