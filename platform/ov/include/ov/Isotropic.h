#pragma once

#include "ov/Material.h"

namespace OV {

/// An isotropic material: one yield stress.
class Isotropic : public TypedObject<TypeId::Isotropic, Material> {
 public:
  using TypedObject::TypedObject;

  /// Value 0 of "yieldStress" (any numeric kind); strict like the root's readers.
  double getYieldStress() const;
};

}  // namespace OV
