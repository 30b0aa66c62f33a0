/*
 * Reads numbers stored under differing kinds and hands them to the typed getters as double or
 * float. The overloads that take an object get its root through rootOf, build a value location
 * from handle, name and index, and call the overloads that take a root. Those ask the root for the
 * parameter's kind first and then pick the matching strict reader, so a missing value throws
 * there.
 */
#include "Access.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "ov/Error.h"

namespace OV::detail {

const Orvane& rootOf(const OrvaneObject& object) {
  if (object.getRoot() == nullptr) {
    throw Error(Error::Code::NoObject, "OV: object view without a root");
  }
  return *object.getRoot();
}

double readDouble(const Orvane& root, const orv3_1::ValueLoc& loc) {
  const ParameterType kind = root.getValueType(loc.param);
  switch (baseKind(kind)) {
    case ParameterType::Double:
      return root.getDoubleAt(loc);
    case ParameterType::Float:
      return static_cast<double>(root.getFloatAt(loc));
    case ParameterType::Int:
      return static_cast<double>(root.getIntAt(loc));
    case ParameterType::Unsigned:
      return static_cast<double>(root.getUnsignedAt(loc));
    default: {
      const char* text = parameterTypeText(kind);
      throw Error(Error::Code::WrongKind, "OV: parameter '" + loc.param.name + "' of type " +
                                              (text != nullptr ? text : "?") + " holds no number");
    }
  }
}

float readFloat(const Orvane& root, const orv3_1::ValueLoc& loc) {
  if (baseKind(root.getValueType(loc.param)) == ParameterType::Float) return root.getFloatAt(loc);
  const double d = readDouble(root, loc);
  // Narrowing a finite double beyond the range of float is undefined.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
    // For example 1e39 becomes infinity and -1e39 minus infinity. NaN and doubles that are already
    // infinite fail the isfinite test and go to the plain cast below.
    constexpr float inf = std::numeric_limits<float>::infinity();
    return d > 0 ? inf : -inf;
  }
  return static_cast<float>(d);
}

double readDouble(const OrvaneObject& object, const char* name, std::uint64_t index) {
  return readDouble(rootOf(object), orv3_1::ValueLoc(object.getHandle(), name, index));
}

float readFloat(const OrvaneObject& object, const char* name, std::uint64_t index) {
  return readFloat(rootOf(object), orv3_1::ValueLoc(object.getHandle(), name, index));
}

}  // namespace OV::detail
