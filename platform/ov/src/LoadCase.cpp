/*
 * Reads the first value of a load case's parameters with the strict getters, so a missing root,
 * wrong kind or empty parameter throws.
 */
#include "ov/LoadCase.h"
#include "Access.h"

namespace OV {

bool LoadCase::getDisabled() const {
  return detail::rootOf(*this).getBoolAt(orv3_1::ValueLoc(getHandle(), kDisabledParam, 0));
}

std::uint32_t LoadCase::getAppId() const {
  return detail::rootOf(*this).getUnsignedAt(orv3_1::ValueLoc(getHandle(), kAppIdParam, 0));
}

const char* LoadCase::getName() const {
  return detail::rootOf(*this).getStringAt(orv3_1::ValueLoc(getHandle(), kNameParam, 0));
}

}  // namespace OV
