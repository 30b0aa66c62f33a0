#pragma once

#include "ov/OrvaneObject.h"

namespace OV {

/// A design step of a specification's recipe.
class DesignStep : public TypedObject<TypeId::DesignStep> {
public:
    using TypedObject::TypedObject;
};

}  // namespace OV
