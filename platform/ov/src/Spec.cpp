/*
 * Returns a clone of the spec and wraps element 0 of its recipe parameter.
 */
#include "ov/Spec.h"

namespace OV {

Spec Spec::clone() const { return Spec(CloneObject()); }

DesignStep Spec::getRecipe() const {
  const OrvaneObject recipe = ValueO(kRecipeParam, 0);
  return DesignStep(recipe.getRoot(), recipe.getHandle());
}

}  // namespace OV
