#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/studies/GenerativeSetup.h>

namespace Brevant {

/// The data every study carries: its set-up, generic fields, a state GUID,
/// the analysis types and the units system. The whole document of a client study.
class BREVANT_API GenerativeStudyBase : public virtual GenerativeSetup,
                                        public virtual GenericEntity {
 public:
  static constexpr const char* JSON_TYPE = "GenerativeStudyBase";

  GenerativeStudyBase() = default;
  GenerativeStudyBase(const GenerativeStudyBase&) = default;
  GenerativeStudyBase(GenerativeStudyBase&&) = default;
  GenerativeStudyBase& operator=(const GenerativeStudyBase&) = default;
  ~GenerativeStudyBase() override = default;

  virtual std::string getStateGUID() const = 0;
  virtual std::vector<std::string> getAnalysisTypes() const = 0;
  virtual StudyUnitsSystem getUnitsSystem() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// Identity, generic fields, set-up and the study-base keys; "stateGUID"
  /// only when it is not empty.
  void toJSON(json& target) const override;

  /// Reads a study-base document: the required keys raise the JSON library's
  /// errors; a missing "stateGUID" reads as "-1", a "unitSystem" outside the
  /// table as `NONE_UNITS`.
  static std::shared_ptr<GenerativeStudyBase> create(const json& document);
  /// Exactly the given values (an empty GUID or state GUID stays empty,
  /// `NONE_UNITS` stays), without generic fields.
  static std::shared_ptr<GenerativeStudyBase> create(
      std::string guid, std::string stateGUID, std::string name,
      const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
      const std::map<std::string, std::string>& compatibilityTags,
      const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem);

 protected:
  /// Adds "stateGUID" (when not empty), "unitSystem" and "analysisTypes".
  void addToJSON(json& target) const;
  /// Reads the optional "stateGUID" ("-1" when absent or not a text), then
  /// the required "analysisTypes" and "unitSystem".
  static void fromJSON(const json& document, std::string& stateGUID,
                       std::vector<std::string>& analysisTypes, StudyUnitsSystem& unitsSystem);
};

}  // namespace Brevant
