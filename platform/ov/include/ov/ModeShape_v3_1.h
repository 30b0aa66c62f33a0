#pragma once

#include "ov/ModeShape.h"

namespace OV {

/// A mode shape of the single-precision version.
class ModeShape_v3_1 : public TypedObject<TypeId::ModeShape_v3_1, ModeShape> {
 public:
  using TypedObject::TypedObject;

  /// Value 0 of "frequency" (any numeric kind, as float); strict like the root's readers.
  float getFrequency() const;
};

}  // namespace OV
