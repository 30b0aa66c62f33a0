#pragma once

#include "ov/LoadCase.h"

namespace OV {

/// A thermal load case; what thermal objectives and heat fluxes apply to.
class LoadCaseThermal : public TypedObject<TypeId::LoadCaseThermal, LoadCase> {
 public:
  using TypedObject::TypedObject;
};

}  // namespace OV
