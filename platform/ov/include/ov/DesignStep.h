#pragma once

#include "ov/Array.h"
#include "ov/OrvaneObject.h"

namespace OV {

/// A design step of a specification's recipe. Its child steps are the
/// objects owned under "childSteps", in the order they were added.
class DesignStep : public TypedObject<TypeId::DesignStep> {
 public:
  static constexpr const char* kChildStepsParam = "childSteps";

  using TypedObject::TypedObject;

  /// Direct child steps; empty when the step has none.
  Array<DesignStep> childSteps() const;
};

}  // namespace OV
