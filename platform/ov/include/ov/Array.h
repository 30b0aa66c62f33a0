#pragma once

#include <cstdint>
#include <utility>

#include "ov/Locations.h"
#include "ov/Orvane.h"

namespace OV {

/// View of an object parameter (owned children or references) whose items
/// are read as the wrapper type T. Holds only the parameter's location, so
/// it sees later changes and owns nothing.
template <class T>
class Array {
 public:
  Array() noexcept = default;
  Array(Orvane* root, orv3_1::ParamLoc loc) : root_(root), loc_(std::move(loc)) {}

  Orvane* getRoot() const noexcept { return root_; }
  /// Where the items live: read item i at OrvaneValueLoc(getRoot(), getParamLoc(), i).
  const orv3_1::ParamLoc& getParamLoc() const noexcept { return loc_; }

  /// Number of slots; 0 when the object or the parameter is missing.
  std::uint64_t size() const { return root_ != nullptr ? root_->getParamSize(loc_) : 0; }

  /// Item i; a null T beyond the end, for an empty slot or a reference to
  /// an object that is gone.
  T getItem(std::uint64_t i) const {
    if (root_ == nullptr) return T();
    const Handle h = root_->getObjectAt(orv3_1::ValueLoc(loc_, i));
    return h != kNoHandle ? T(root_, h) : T();
  }
  T operator[](std::uint64_t i) const { return getItem(i); }

 private:
  Orvane* root_ = nullptr;
  orv3_1::ParamLoc loc_;
};

}  // namespace OV
