#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/foundation/impl/VisibleIdentified.h>

namespace Brevant::Impl {

/// Holds id, name, display texts and generic fields; combined by an entity
/// with its own interface.
class BREVANT_API GenericVisibleIdentified : public virtual Impl::GenericEntity,
                                             public virtual Impl::VisibleIdentified {
 public:
  GenericVisibleIdentified() = default;
  GenericVisibleIdentified(const GenericVisibleIdentified&) = default;
  GenericVisibleIdentified(GenericVisibleIdentified&&) = default;
  GenericVisibleIdentified& operator=(const GenericVisibleIdentified&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  GenericVisibleIdentified& operator=(GenericVisibleIdentified&& other) noexcept;
  ~GenericVisibleIdentified() override = default;
};

}  // namespace Brevant::Impl
