#pragma once

#include "ov/Array.h"
#include "ov/Body.h"
#include "ov/PartDesignStep.h"

namespace OV {

/// A part: a body that may be designed. Its part design steps are owned
/// under "partDesignSteps", so they are direct children of the part.
class Part : public TypedObject<TypeId::Part, Body> {
 public:
  static constexpr const char* kPartDesignStepsParam = "partDesignSteps";

  using TypedObject::TypedObject;

  /// Empty when the part has none.
  Array<PartDesignStep> partDesignSteps() const;
};

}  // namespace OV
