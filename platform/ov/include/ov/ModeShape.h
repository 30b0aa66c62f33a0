#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// One mode of a modal result. Its versions keep the mode's frequency, with
/// its units, in parameter "frequency": ModeShape_v3 as double,
/// ModeShape_v3_1 as float.
class ModeShape : public TypedObject<TypeId::ModeShape> {
 public:
  static constexpr const char* kFrequencyParam = "frequency";

  using TypedObject::TypedObject;
};

}  // namespace OV
