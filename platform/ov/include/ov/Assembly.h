#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// A group of bodies; its parts are owned below it.
class Assembly : public TypedObject<TypeId::Assembly> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace OV
