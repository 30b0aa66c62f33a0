#pragma once

#include <brevant/Export.h>
#include <brevant/studies/BrevantStudy.h>
#include <brevant/studies/impl/BrevantStudyBase.h>
#include <brevant/studies/impl/GenerativeStudy.h>

namespace Brevant::Impl {

/// Abstract implementation of a cloud-side study with content; the
/// most-derived class builds every virtual base.
class BREVANT_API BrevantStudy : public virtual Impl::BrevantStudyBase,
                                 public virtual Impl::GenerativeStudy,
                                 public virtual Brevant::BrevantStudy {
 public:
  BrevantStudy() = default;
  BrevantStudy(const BrevantStudy&) = default;
  BrevantStudy(BrevantStudy&&) = default;
  BrevantStudy& operator=(const BrevantStudy&) = default;
  /// Moves the study-base and cloud-study data once.
  BrevantStudy& operator=(BrevantStudy&& other) noexcept;
  ~BrevantStudy() override = default;
};

}  // namespace Brevant::Impl
