/*
 * Typed getters over shared detail helpers: one reads a whole parameter as an array, the other a
 * single object.
 */
#include "Access.h"
#include "ov/DesignStep.h"
#include "ov/PartOptimizeTopology.h"

namespace OV {

Array<DesignStep> DesignStep::childSteps() const {
  return detail::arrayOf<DesignStep>(*this, kChildStepsParam);
}

OptimizeTopology PartOptimizeTopology::getInStep() const {
  return detail::objectAt<OptimizeTopology>(*this, kInStepParam);
}

}  // namespace OV
