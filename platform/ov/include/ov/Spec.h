#pragma once

#include "ov/DesignStep.h"
#include "ov/OrvaneObject.h"

namespace OV {

/// A solver specification: a top object of type "Spec" whose "recipe"
/// object parameter holds its design step. A default Spec is "no
/// specification"; like every object handle, a copy owns nothing.
class Spec : public TypedObject<TypeId::Spec> {
 public:
  static constexpr const char* kRecipeParam = "recipe";

  using TypedObject::TypedObject;
  explicit Spec(const OrvaneObject& object) noexcept
      : TypedObject(object.getRoot(), object.getHandle()) {}

  /// Deep, independent copy (a new detached top object of the same root,
  /// owned by the caller); references inside the specification point inside
  /// the copy. No specification gives no specification.
  Spec clone() const;
  /// The recipe; a null DesignStep when there is none.
  DesignStep getRecipe() const;
};

}  // namespace OV
