#include "variations/ParameterVariationListAccess.h"

#include <typeinfo>

#include <brevant/variations/impl/ParameterVariationList.h>

namespace Brevant::Impl {

const std::vector<std::shared_ptr<Brevant::Value>>* ParameterVariationListAccess::ownValues(
    const Brevant::ParameterVariationList& list) {
  if (typeid(list) != typeid(Impl::ParameterVariationList)) return nullptr;
  // The most-derived object is that list; no search through the bases is needed.
  const void* mostDerived = dynamic_cast<const void*>(&list);
  return &static_cast<const Impl::ParameterVariationList*>(mostDerived)->values;
}

}  // namespace Brevant::Impl
