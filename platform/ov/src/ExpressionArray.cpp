/*
 * Reads a parameter's values one at a time as double or float, converting from the stored kind on
 * each call. Without a root the size is 0, but reading an item throws.
 */
#include "ov/ExpressionArray.h"

#include <type_traits>

#include "Access.h"
#include "ov/Error.h"

namespace OV {

template <class T>
std::uint64_t ExpressionArray<T>::size() const {
  return root_ != nullptr ? root_->getParamSize(loc_) : 0;
}

template <class T>
T ExpressionArray<T>::getItem(std::uint64_t i) const {
  if (root_ == nullptr) throw Error(Error::Code::NoObject, "OV: value list without a root");
  const orv3_1::ValueLoc loc(loc_, i);
  if constexpr (std::is_same_v<T, float>) {
    return detail::readFloat(*root_, loc);
  } else {
    return detail::readDouble(*root_, loc);
  }
}

// The member bodies are visible only here, so a further element type needs its own instantiation.
template class ExpressionArray<double>;
template class ExpressionArray<float>;

}  // namespace OV
