#pragma once

#include "ov/LoadCase.h"
#include "ov/OrvaneObject.h"

namespace OV {

/// One solver result object; it belongs to the load case that parameter
/// "forLoadCase" (OR) refers to.
class SimulationResult : public TypedObject<TypeId::SimulationResult> {
 public:
  static constexpr const char* kForLoadCaseParam = "forLoadCase";

  using TypedObject::TypedObject;

  /// Null when there is none, or when the load case is gone.
  LoadCase getForLoadCase() const;
};

}  // namespace OV
