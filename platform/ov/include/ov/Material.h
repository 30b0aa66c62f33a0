#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// A material; Isotropic, Anisotropic and Orthotropic are its kinds.
/// Each kind keeps its yield stress in parameter "yieldStress".
class Material : public TypedObject<TypeId::Material> {
 public:
  static constexpr const char* kYieldStressParam = "yieldStress";

  using TypedObject::TypedObject;
};

}  // namespace OV
