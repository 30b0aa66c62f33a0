#pragma once

#include <cstdint>

#include "ov/ExpressionArray.h"
#include "ov/Material.h"

namespace OV {

/// An orthotropic material: a yield stress per material axis.
class Orthotropic : public TypedObject<TypeId::Orthotropic, Material> {
 public:
  using TypedObject::TypedObject;

  /// The values of "yieldStress".
  ExpressionArray<double> yieldStress() const;
  /// Value i of "yieldStress" (any numeric kind); strict like the root's
  /// readers (Error(IndexOutOfRange) beyond the end).
  double getYieldStressItem(std::uint64_t i) const;
};

}  // namespace OV
