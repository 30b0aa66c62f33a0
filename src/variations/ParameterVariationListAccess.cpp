#include "variations/ParameterVariationListAccess.h"

#include <brevant/variations/impl/ParameterVariationList.h>

#include "foundation/ExactCast.h"

namespace Brevant::Impl {

const std::vector<std::shared_ptr<Brevant::Value>>* ParameterVariationListAccess::ownValues(
    const Brevant::ParameterVariationList& list) {
  const auto* own = exactCast<Impl::ParameterVariationList>(list);
  return own != nullptr ? &own->values : nullptr;
}

}  // namespace Brevant::Impl
