#pragma once

#include <type_traits>
#include <typeinfo>

#include "ov/Orvane.h"
#include "ov/OrvaneObject.h"

namespace OV {

/// Whether `object` may be used as the wrapper type T: the root's type table
/// row T::typeIndex() holds T::getClassName() (validateLibrary), the root
/// knows the type (hasType) and the object is a kind of T::getTypeName()
/// (isKindOf), tested in that order. False for no object.
template <class T>
bool canCast(const OrvaneObject& object) {
  static_assert(std::is_base_of_v<OrvaneObject, T>, "T must be an object wrapper");
  const Orvane* root = object.getRoot();
  return OrvaneObject::validateLibrary(root, T::typeIndex(), T::getClassName()) &&
         root->hasType(T::typeIndex()) && root->isKindOf(object.getHandle(), T::getTypeName());
}

/// `object` as a T on the same root and handle; std::bad_cast when canCast<T> is false.
template <class T>
T typedCast(const OrvaneObject& object) {
  if (!canCast<T>(object)) throw std::bad_cast();
  return T(object.getRoot(), object.getHandle());
}

}  // namespace OV
