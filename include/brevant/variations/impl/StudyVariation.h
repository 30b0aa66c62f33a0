#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/foundation/impl/NamedUniquelyIdentified.h>
#include <brevant/variations/StudyVariation.h>

namespace Brevant::Impl {

/// Holds the identity of a variation; abstract until a kind adds its JSON.
class BREVANT_API StudyVariation : public virtual Impl::GenericEntity,
                                   public virtual Impl::NamedUniquelyIdentified,
                                   public virtual Brevant::StudyVariation {
 public:
  StudyVariation() = default;
  StudyVariation(const StudyVariation&) = default;
  StudyVariation(StudyVariation&&) noexcept = default;
  StudyVariation& operator=(const StudyVariation&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  StudyVariation& operator=(StudyVariation&& other) noexcept;
  ~StudyVariation() override = default;
};

}  // namespace Brevant::Impl
