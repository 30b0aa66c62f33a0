#pragma once

// Paths of study parameters through solver objects.

#include <string>
#include <vector>

#include <brevant/foundation/ValueLoc.h>
#include <ov/OrvaneObject.h>

namespace Brevant::Impl {

using PathStep = std::vector<ValueLoc>::const_iterator;

/// Fills `path` with the steps from the top object down to `object`.
void FindParentValueLoc(OV::OrvaneObject object, std::vector<ValueLoc>& path);

/// The location of the parameter the steps lead to, starting at `object`.
/// Every step before the last must be an object parameter (else the default
/// `Exception`); no steps at all is a `std::logic_error`.
OV::OrvaneValueLoc getParameterValueLoc(OV::OrvaneObject object, PathStep first, PathStep last);

/// The units of the parameter the steps lead to; without steps, those of the
/// object's own parameter `name`.
std::string getParameterUnits(OV::OrvaneObject object, const std::string& name, PathStep first,
                              PathStep last);

}  // namespace Brevant::Impl
