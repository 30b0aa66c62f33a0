#pragma once

#include <memory>

#include <brevant/Export.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <ov/Spec.h>

namespace Brevant::Impl {

/// Writes `value` into `spec` at `parameter`'s path with the solver setter of
/// the parameter's type ("J" writes nothing). Every step must lead to an
/// object inside `spec` (else `std::out_of_range`, before anything is
/// written); a path without steps raises `std::logic_error`; a null argument
/// `std::invalid_argument`. A value that does not convert raises the JSON
/// library's type_error 302; one that does is converted by the JSON
/// library's typed getter (2.5 into an "I" parameter is 2). An object value
/// is stored as a new copy, and only where the target holds no object yet
/// (the whole-parameter index always replaces).
BREVANT_API void applyParameterValueToSpec(OV::Spec& spec,
                                           std::shared_ptr<StudyParameter> parameter,
                                           std::shared_ptr<Value> value);

}  // namespace Brevant::Impl
