#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/foundation/impl/NamedUniquelyIdentified.h>

namespace Brevant::Impl {

/// Holds name, GUID and generic fields; combined by an entity with its own interface.
class BREVANT_API GenericNamedUniquelyIdentified : public virtual Impl::NamedUniquelyIdentified,
                                                   public virtual Impl::GenericEntity {
 public:
  GenericNamedUniquelyIdentified() = default;
  GenericNamedUniquelyIdentified(const GenericNamedUniquelyIdentified&) = default;
  GenericNamedUniquelyIdentified(GenericNamedUniquelyIdentified&&) = default;
  GenericNamedUniquelyIdentified& operator=(const GenericNamedUniquelyIdentified&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  GenericNamedUniquelyIdentified& operator=(GenericNamedUniquelyIdentified&& other) noexcept;
  ~GenericNamedUniquelyIdentified() override = default;
};

}  // namespace Brevant::Impl
