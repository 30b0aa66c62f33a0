#pragma once

#include "ov/DesignStep.h"

namespace OV {

/// A topology-optimisation design step; a part's PartOptimizeTopology names it.
class OptimizeTopology : public TypedObject<TypeId::OptimizeTopology, DesignStep> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace OV
