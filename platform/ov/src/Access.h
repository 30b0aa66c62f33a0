#pragma once

#include <cstdint>

#include "ov/Array.h"
#include "ov/Locations.h"
#include "ov/Orvane.h"
#include "ov/OrvaneObject.h"

namespace OV::detail {

/// The object's root; Error(NoObject) when there is none.
const Orvane& rootOf(const OrvaneObject& object);

/// Any numeric kind, converted; strict like the root's readers.
double readDouble(const Orvane& root, const orv3_1::ValueLoc& loc);
/// As readDouble; beyond the range of float gives infinity of that sign.
float readFloat(const Orvane& root, const orv3_1::ValueLoc& loc);

double readDouble(const OrvaneObject& object, const char* name, std::uint64_t index = 0);
float readFloat(const OrvaneObject& object, const char* name, std::uint64_t index = 0);

/// Object held or referred to at (name, index) as T; null when none.
template <class T>
T objectAt(const OrvaneObject& object, const char* name, std::uint64_t index = 0) {
  const OrvaneObject value = object.ValueO(name, index);
  return value.isNull() ? T() : T(value.getRoot(), value.getHandle());
}

template <class T>
Array<T> arrayOf(const OrvaneObject& object, const char* name) {
  return Array<T>(object.getRoot(), orv3_1::ParamLoc(object.getHandle(), name));
}

}  // namespace OV::detail
