#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/studies/BrevantStudy.h>
#include <hxl/hxlSubscription.h>
#include <ov/Spec.h>

namespace Brevant {

class ClientModel;
class StudyUpdate;
class StudyVariation;

/// A study stored by the cloud service, completed by the host: the host
/// supplies the fetch operations, each returning a new subscription that is
/// not started yet and eventually reports one value or one error.
class BREVANT_API CloudStudy : public virtual BrevantStudy {
 public:
  CloudStudy(const CloudStudy&) = default;
  CloudStudy& operator=(const CloudStudy&) = default;

  virtual hxl::subscription<std::shared_ptr<ClientModel>> fetchModel() = 0;
  virtual hxl::subscription<OV::Spec> fetchSpec() = 0;
  virtual hxl::subscription<std::vector<std::shared_ptr<StudyVariation>>> fetchVariations() = 0;
  virtual hxl::subscription<StudyState> fetchState() = 0;
  /// Fetches the state on every call, stores it as the study's state and
  /// returns it. A host error arrives as a plain standard exception with its
  /// text; the stored state then stays as it was.
  virtual StudyState getLatestState() = 0;
  virtual hxl::subscription<std::vector<std::string>> fetchPermissions() = 0;
  /// Fetches the permissions on every call, stores them as the study's
  /// permissions and returns them; errors as for `getLatestState`.
  virtual std::vector<std::string> getLatestPermissions() = 0;
  /// A new update bound to this study; the update holds the study, the study
  /// keeps nothing of it.
  virtual std::shared_ptr<StudyUpdate> startUpdate() = 0;

 protected:
  CloudStudy() = default;
  ~CloudStudy() override = default;
};

}  // namespace Brevant
