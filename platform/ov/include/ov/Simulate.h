#pragma once

#include "ov/DesignStep.h"

namespace OV {

/// A simulation design step; body results name the step they belong to.
class Simulate : public TypedObject<TypeId::Simulate, DesignStep> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace OV
