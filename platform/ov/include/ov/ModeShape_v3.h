#pragma once

#include "ov/ModeShape.h"

namespace OV {

/// A mode shape of the double-precision version.
class ModeShape_v3 : public TypedObject<TypeId::ModeShape_v3, ModeShape> {
 public:
  using TypedObject::TypedObject;

  /// Value 0 of "frequency" (any numeric kind); strict like the root's readers.
  double getFrequency() const;
};

}  // namespace OV
