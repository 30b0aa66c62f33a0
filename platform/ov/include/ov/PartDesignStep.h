#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// What a design step does to one part; owned by the part.
class PartDesignStep : public TypedObject<TypeId::PartDesignStep> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace OV
