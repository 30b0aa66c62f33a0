#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/variations/VariationSelection.h>

namespace Brevant::Impl {

/// Holds the identity of a selection; abstract until a kind adds its JSON.
class BREVANT_API VariationSelection : public virtual Impl::GenericNamedUniquelyIdentified,
                                       public virtual Brevant::VariationSelection {
 public:
  VariationSelection() = default;
  VariationSelection(const VariationSelection&) = default;
  VariationSelection(VariationSelection&&) noexcept = default;
  VariationSelection& operator=(const VariationSelection&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  VariationSelection& operator=(VariationSelection&& other) noexcept;
  ~VariationSelection() override = default;
};

}  // namespace Brevant::Impl
