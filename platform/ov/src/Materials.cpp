/*
 * Gives yield stress as one number for isotropic materials and as a list for the other two. The
 * list views take a location and read values when asked; the item getters read at once and throw
 * for an index past the end.
 */
#include "Access.h"
#include "ov/Anisotropic.h"
#include "ov/Isotropic.h"
#include "ov/Orthotropic.h"

namespace OV {

double Isotropic::getYieldStress() const { return detail::readDouble(*this, kYieldStressParam); }

ExpressionArray<double> Anisotropic::yieldStress() const {
  return ExpressionArray<double>(getRoot(), orv3_1::ParamLoc(getHandle(), kYieldStressParam));
}

double Anisotropic::getYieldStressItem(std::uint64_t i) const {
  return detail::readDouble(*this, kYieldStressParam, i);
}

ExpressionArray<double> Orthotropic::yieldStress() const {
  return ExpressionArray<double>(getRoot(), orv3_1::ParamLoc(getHandle(), kYieldStressParam));
}

double Orthotropic::getYieldStressItem(std::uint64_t i) const {
  return detail::readDouble(*this, kYieldStressParam, i);
}

}  // namespace OV
