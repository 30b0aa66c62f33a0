/*
 * Reads a body's solver treatment, materials and design steps through its root; a treatment code
 * without an enumerator is cast as it is and reaches the caller.
 */
#include "Access.h"
#include "ov/Body.h"
#include "ov/Part.h"

namespace OV {

SimulateAsType Body::getSimulateAs() const {
  return static_cast<SimulateAsType>(
      detail::rootOf(*this).getIntAt(orv3_1::ValueLoc(getHandle(), kSimulateAsParam, 0)));
}

Material Body::getMaterialsItem(std::uint64_t i) const {
  return detail::objectAt<Material>(*this, kMaterialsParam, i);
}

Array<PartDesignStep> Part::partDesignSteps() const {
  return detail::arrayOf<PartDesignStep>(*this, kPartDesignStepsParam);
}

}  // namespace OV
