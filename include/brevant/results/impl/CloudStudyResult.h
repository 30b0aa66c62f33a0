#pragma once

#include <brevant/Export.h>
#include <brevant/results/CloudStudyResult.h>
#include <brevant/results/impl/StudyResult.h>

namespace Brevant::Impl {

/// Caches the specification the host delivers. Abstract: the host's class
/// supplies `fetchResultSpec` and builds the `Impl::StudyResult` base.
class BREVANT_API CloudStudyResult : public virtual Impl::StudyResult,
                                     public virtual Brevant::CloudStudyResult {
 public:
  CloudStudyResult() = default;
  CloudStudyResult(const CloudStudyResult&) = default;
  CloudStudyResult(CloudStudyResult&&) = default;
  CloudStudyResult& operator=(const CloudStudyResult& other);
  CloudStudyResult& operator=(CloudStudyResult&& other) noexcept;
  ~CloudStudyResult() override = default;

  /// Waits once for the host's subscription and keeps what it delivers; an
  /// error it reports passes as a plain `std::exception`, nothing is kept and
  /// the next call asks the host again. Not to be called from two threads
  /// at once.
  OV::Spec getResultSpec() override;

 protected:
  bool resultSpecFetched = false;
  OV::Spec resultSpec;
};

}  // namespace Brevant::Impl
