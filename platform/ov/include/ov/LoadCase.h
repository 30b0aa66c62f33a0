#pragma once

#include <cstdint>

#include "ov/OrvaneObject.h"

namespace OV {

/// A load case. Parameters: "name" (S, "" when unnamed), "appId" (U),
/// "disabled" (B). The getters are strict like the root's readers:
/// Error(NoObject / NoParameter / WrongKind / IndexOutOfRange).
class LoadCase : public TypedObject<TypeId::LoadCase> {
 public:
  static constexpr const char* kNameParam = "name";
  static constexpr const char* kAppIdParam = "appId";
  static constexpr const char* kDisabledParam = "disabled";

  using TypedObject::TypedObject;

  bool getDisabled() const;
  /// The host application's id of the load case.
  std::uint32_t getAppId() const;
  /// Valid until the name changes or the load case is destroyed.
  const char* getName() const;
};

}  // namespace OV
