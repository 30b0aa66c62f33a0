#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "ov/Locations.h"

namespace OV {

class Orvane;

/// View of a numeric parameter's value list (plain or expression-backed
/// kind) read as T (double or float). Holds only the parameter's location.
template <class T>
class ExpressionArray {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>,
                "ExpressionArray reads double or float items");

 public:
  ExpressionArray() noexcept = default;
  ExpressionArray(Orvane* root, orv3_1::ParamLoc loc) : root_(root), loc_(std::move(loc)) {}

  Orvane* getRoot() const noexcept { return root_; }
  const orv3_1::ParamLoc& getParamLoc() const noexcept { return loc_; }

  /// Number of values; 0 when the object or the parameter is missing.
  std::uint64_t size() const;
  /// Value i of any numeric kind, converted to T (beyond the range of float:
  /// infinity of that sign). Strict like the root's readers:
  /// Error(NoObject / NoParameter / IndexOutOfRange / WrongKind).
  T getItem(std::uint64_t i) const;
  T operator[](std::uint64_t i) const { return getItem(i); }

 private:
  Orvane* root_ = nullptr;
  orv3_1::ParamLoc loc_;
};

extern template class ExpressionArray<double>;
extern template class ExpressionArray<float>;

}  // namespace OV
