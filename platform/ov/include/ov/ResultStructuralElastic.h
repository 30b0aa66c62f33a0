#pragma once

#include "ov/SimulationResult.h"

namespace OV {

/// A structural elastic result; its displacement states are owned below it.
class ResultStructuralElastic
    : public TypedObject<TypeId::ResultStructuralElastic, SimulationResult> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace OV
