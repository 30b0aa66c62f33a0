/*
 * Reaches a list's stored vector without a getter call, for the exact implementation class only.
 */
#include "variations/ParameterVariationListAccess.h"

#include <brevant/variations/impl/ParameterVariationList.h>

#include "foundation/ExactCast.h"

namespace Brevant::Impl {

namespace {

// The member read in place (see foundation/ExactCast.h).
struct ListMembers : Impl::ParameterVariationList {
  using Impl::ParameterVariationList::values;
};

}  // namespace

const std::vector<std::shared_ptr<Brevant::Value>>* ParameterVariationListAccess::ownValues(
    const Brevant::ParameterVariationList& list) {
  const auto* own = exactCast<Impl::ParameterVariationList>(list);
  // The using-declaration makes the member nameable, while the member pointer's type still belongs
  // to the base, so `own` needs no cast.
  return own != nullptr ? &(own->*&ListMembers::values) : nullptr;
}

}  // namespace Brevant::Impl
