#pragma once

#include <brevant/Export.h>
#include <brevant/studies/BrevantStudyBase.h>
#include <brevant/studies/GenerativeStudy.h>

namespace Brevant {

/// A study with content whose data the cloud service keeps; it writes the
/// "BrevantStudyBase" document.
class BREVANT_API BrevantStudy : public virtual BrevantStudyBase, public virtual GenerativeStudy {
 public:
  BrevantStudy() = default;
  BrevantStudy(const BrevantStudy&) = default;
  BrevantStudy(BrevantStudy&&) = default;
  BrevantStudy& operator=(const BrevantStudy&) = default;
  BrevantStudy& operator=(BrevantStudy&&) = default;
  ~BrevantStudy() override = default;
};

}  // namespace Brevant
