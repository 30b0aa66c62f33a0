#pragma once

#include <brevant/Export.h>
#include <brevant/foundation/impl/Visible.h>
#include <brevant/variations/VisibleStudyVariation.h>
#include <brevant/variations/impl/StudyVariation.h>

namespace Brevant::Impl {

/// Holds the identity and the display texts of a variation.
class BREVANT_API VisibleStudyVariation : public virtual Impl::StudyVariation,
                                          public virtual Impl::Visible,
                                          public virtual Brevant::VisibleStudyVariation {
 public:
  VisibleStudyVariation() = default;
  VisibleStudyVariation(const VisibleStudyVariation&) = default;
  VisibleStudyVariation(VisibleStudyVariation&&) noexcept = default;
  VisibleStudyVariation& operator=(const VisibleStudyVariation&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  VisibleStudyVariation& operator=(VisibleStudyVariation&& other) noexcept;
  ~VisibleStudyVariation() override = default;
};

}  // namespace Brevant::Impl
