#pragma once

// Conversions of JSON numbers whose plain cast would be undefined when the
// number does not fit: such numbers raise the JSON library's out_of_range
// instead. Everything else is the library's own conversion.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <brevant/foundation/Json.h>

namespace Brevant::Impl {

[[noreturn]] inline void throwNumberOutOfRange(const json& value, const char* target) {
  throw json::out_of_range::create(406, "number " + value.dump() + " does not fit into " + target,
                                   &value);
}

/// 2 to the power `exponent`, exact in double for the exponents used here.
constexpr double powerOfTwo(int exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result *= 2.0;
  return result;
}

/// Whether `value` truncated toward zero fits into the integer type T.
template <class T>
bool floatFitsInteger(double value) {
  static_assert(std::is_integral_v<T>);
  if (!std::isfinite(value)) return false;
  // Both bounds are exact powers of two (or zero) and so exact in double.
  constexpr double upperExclusive = powerOfTwo(std::numeric_limits<T>::digits);
  constexpr double lowerExclusive = std::is_signed_v<T> ? -upperExclusive - 1.0 : -1.0;
  return value > lowerExclusive && value < upperExclusive;
}

/// `value` as T (an arithmetic type), checked against T's range.
template <class T>
T checkedNumber(const json& value, const char* targetName) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    switch (value.type()) {
      case json::value_t::number_float:
        if (!floatFitsInteger<T>(value.get<double>())) throwNumberOutOfRange(value, targetName);
        break;
      case json::value_t::number_integer: {
        const auto n = value.get<std::int64_t>();
        if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (n > 0 && static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max())) {
          throwNumberOutOfRange(value, targetName);
        }
        break;
      }
      case json::value_t::number_unsigned:
        if (value.get<std::uint64_t>() > std::numeric_limits<T>::max()) {
          throwNumberOutOfRange(value, targetName);
        }
        break;
      default:
        break;
    }
  } else if constexpr (std::is_same_v<T, float>) {
    if (value.is_number_float()) {
      const double d = value.get<double>();
      if (std::isfinite(d) &&
          std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        throwNumberOutOfRange(value, targetName);
      }
    }
  }
  return value.get<T>();
}

}  // namespace Brevant::Impl
