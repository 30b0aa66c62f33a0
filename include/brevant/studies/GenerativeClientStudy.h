#pragma once

#include <brevant/Export.h>
#include <brevant/studies/GenerativeStudy.h>
#include <brevant/studies/GenerativeStudyBase.h>

namespace Brevant {

/// A study with content that lives on the client; it writes the
/// "GenerativeStudyBase" document.
class BREVANT_API GenerativeClientStudy : public virtual GenerativeStudyBase,
                                          public virtual GenerativeStudy {
 public:
  GenerativeClientStudy() = default;
  GenerativeClientStudy(const GenerativeClientStudy&) = default;
  GenerativeClientStudy(GenerativeClientStudy&&) = default;
  GenerativeClientStudy& operator=(const GenerativeClientStudy&) = default;
  GenerativeClientStudy& operator=(GenerativeClientStudy&&) = default;
  ~GenerativeClientStudy() override = default;
};

}  // namespace Brevant
