#pragma once

// Reaching inside exactly one of this library's classes. The library reads
// some members in place rather than through a getter's copy; it may do so
// only where the object is exactly that class, since a subclass may override
// the getter to answer otherwise. A member the class keeps protected for its
// subclasses is named through a class derived only for that, never made
// (`struct Members : X { using X::member; };`): the pointer to the member
// formed there applies to any object of X.

#include <typeinfo>

namespace Brevant::Impl {

/// Whether the class of `object` is exactly `T`, not a subclass of it.
template <class T, class Base>
bool isExactly(const Base& object) noexcept {
  return typeid(object) == typeid(T);
}

/// `object` as a `T` when its class is exactly `T`; null for any other class,
/// a subclass of `T` among them.
template <class T, class Base>
const T* exactCast(const Base& object) noexcept {
  if (!isExactly<T>(object)) return nullptr;
  // The most-derived object is that T: no search through the bases is needed.
  return static_cast<const T*>(dynamic_cast<const void*>(&object));
}

}  // namespace Brevant::Impl
