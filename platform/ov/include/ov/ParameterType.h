#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace OV {

/// Kind of value a parameter holds. The "E" variants (IntE ... BoolE) are
/// expression-backed forms; the library stores and sets them exactly like
/// their base kind. Object parameters own their children, ObjectRef
/// parameters only refer to objects owned elsewhere.
enum class ParameterType : std::uint32_t {
  Int = 0,         // "I"
  IntE = 1,        // "IE"
  Unsigned = 2,    // "U"
  UnsignedE = 3,   // "UE"
  Double = 4,      // "D"
  DoubleE = 5,     // "DE"
  Float = 6,       // "F"
  FloatE = 7,      // "FE"
  Bool = 8,        // "B"
  BoolE = 9,       // "BE"
  Object = 10,     // "O"
  ObjectRef = 11,  // "OR"
  String = 12,     // "S"
  Enum = 13,       // "E"
  Json = 14,       // "J"
};

inline constexpr std::uint32_t kParameterTypeCount = 15;

constexpr bool isValidParameterType(ParameterType t) noexcept {
  return static_cast<std::uint32_t>(t) < kParameterTypeCount;
}

/// Maps the five expression variants to their base kind; other codes unchanged.
constexpr ParameterType baseKind(ParameterType t) noexcept {
  switch (t) {
    case ParameterType::IntE:
      return ParameterType::Int;
    case ParameterType::UnsignedE:
      return ParameterType::Unsigned;
    case ParameterType::DoubleE:
      return ParameterType::Double;
    case ParameterType::FloatE:
      return ParameterType::Float;
    case ParameterType::BoolE:
      return ParameterType::Bool;
    default:
      return t;
  }
}

constexpr bool isObjectKind(ParameterType t) noexcept {
  return t == ParameterType::Object || t == ParameterType::ObjectRef;
}

/// "I" ... "J"; nullptr for a code outside the table.
const char* parameterTypeText(ParameterType t) noexcept;

/// Inverse of parameterTypeText; exact, case-sensitive match.
std::optional<ParameterType> parameterTypeFromText(std::string_view text) noexcept;

}  // namespace OV
