#pragma once

// What the library's own code reads in place inside `Impl::ParameterVariationList`.

#include <memory>
#include <vector>

#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariationList.h>

namespace Brevant::Impl {

class ParameterVariationListAccess {
 public:
  /// The values of exactly this library's list, read in place; null for a
  /// list of another class, whose getter may answer otherwise.
  static const std::vector<std::shared_ptr<Brevant::Value>>* ownValues(
      const Brevant::ParameterVariationList& list);
};

}  // namespace Brevant::Impl
