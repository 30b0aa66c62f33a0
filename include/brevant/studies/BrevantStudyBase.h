#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/studies/CloudVersion.h>
#include <brevant/studies/GenerativeStudyBase.h>

namespace Brevant {

/// The study base of a study stored by the cloud service: the cloud document
/// version that holds it, the user's permissions, its state and a context
/// text. The whole document of a cloud study.
class BREVANT_API BrevantStudyBase : public virtual GenerativeStudyBase {
 public:
  static constexpr const char* JSON_TYPE = "BrevantStudyBase";

  BrevantStudyBase() = default;
  BrevantStudyBase(const BrevantStudyBase&) = default;
  BrevantStudyBase(BrevantStudyBase&&) = default;
  BrevantStudyBase& operator=(const BrevantStudyBase&) = default;
  ~BrevantStudyBase() override = default;

  virtual CloudVersion getVersionInfo() const = 0;
  virtual std::vector<std::string> getPermissions() const = 0;
  virtual StudyState getState() const = 0;
  virtual std::string getContextInfo() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// The study-base document with "versionInfo", "permissions", "state" and
  /// "contextInfo".
  void toJSON(json& target) const override;

  /// Reads a cloud-study-base document; "state" is converted with
  /// `convertStudyState`, so only some states survive a write and a read.
  static std::shared_ptr<BrevantStudyBase> create(const json& document);
  /// Exactly the given values, without generic fields; the cloud version
  /// comes before the state here.
  static std::shared_ptr<BrevantStudyBase> create(
      std::string guid, std::string stateGUID, std::string name,
      const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
      const std::map<std::string, std::string>& compatibilityTags,
      const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem,
      const CloudVersion& versionInfo, StudyState state,
      const std::vector<std::string>& permissions, std::string contextInfo);

 protected:
  /// Adds "versionInfo", "permissions", "state" (its table text, "Unknown"
  /// for a value outside the table) and "contextInfo".
  void addToJSON(json& target) const;
  /// Reads the required "versionInfo", "contextInfo", "permissions" and the
  /// text of "state", in this order.
  static void fromJSON(const json& document, CloudVersion& versionInfo, std::string& state,
                       std::vector<std::string>& permissions, std::string& contextInfo);
};

/// The state a status text of the cloud service, or a state text, stands
/// for: compared exactly; `Unknown` for the empty text, `Created` for a text
/// it does not know.
BREVANT_API StudyState convertStudyState(std::string text);

}  // namespace Brevant
