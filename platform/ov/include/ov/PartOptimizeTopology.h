#pragma once

#include "ov/OptimizeTopology.h"
#include "ov/PartDesignStep.h"

namespace OV {

/// Topology optimisation of one part within a design step. Parameter
/// "inStep" (OR) refers to that step; its thermal objectives are owned
/// below it (direct children).
class PartOptimizeTopology : public TypedObject<TypeId::PartOptimizeTopology, PartDesignStep> {
 public:
  static constexpr const char* kInStepParam = "inStep";

  using TypedObject::TypedObject;

  /// The step; null when there is none.
  OptimizeTopology getInStep() const;
};

}  // namespace OV
