#pragma once

#include <cstdint>

#include "ov/ExpressionArray.h"
#include "ov/Material.h"

namespace OV {

/// An anisotropic material: a yield stress per direction.
class Anisotropic : public TypedObject<TypeId::Anisotropic, Material> {
 public:
  using TypedObject::TypedObject;

  /// The values of "yieldStress".
  ExpressionArray<double> yieldStress() const;
  /// Value i of "yieldStress" (any numeric kind); strict like the root's
  /// readers (Error(IndexOutOfRange) beyond the end).
  double getYieldStressItem(std::uint64_t i) const;
};

}  // namespace OV
