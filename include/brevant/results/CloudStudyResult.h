#pragma once

#include <brevant/Export.h>
#include <brevant/results/StudyResult.h>
#include <hxl/hxlSubscription.h>
#include <ov/Spec.h>

namespace Brevant {

/// A result kept by the cloud service. The host derives a concrete class
/// that delivers the result's solver specification. Written as a plain
/// "StudyResult" document.
class BREVANT_API CloudStudyResult : public virtual StudyResult {
 public:
  CloudStudyResult(const CloudStudyResult&) = default;
  CloudStudyResult& operator=(const CloudStudyResult&) = default;

  /// The result's solver specification, fetched from the host on first use.
  virtual OV::Spec getResultSpec() = 0;
  /// The host's operation that delivers the specification.
  virtual hxl::subscription<OV::Spec> fetchResultSpec() = 0;

 protected:
  CloudStudyResult() = default;
  ~CloudStudyResult() override = default;
};

}  // namespace Brevant
