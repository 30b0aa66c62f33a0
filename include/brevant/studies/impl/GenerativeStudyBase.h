#pragma once

#include <map>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/studies/GenerativeStudyBase.h>
#include <brevant/studies/impl/GenerativeSetup.h>

namespace Brevant::Impl {

/// Holds the study-base data of a study.
class BREVANT_API GenerativeStudyBase : public virtual Impl::GenerativeSetup,
                                        public virtual Impl::GenericEntity,
                                        public virtual Brevant::GenerativeStudyBase {
 public:
  /// The default set-up, no generic fields, no analysis types, `OV_UNITS`
  /// and an empty state GUID.
  GenerativeStudyBase() = default;
  /// The set-up from (guid, name, versions, tags) when this is the
  /// most-derived class; the state GUID and units exactly as given; the
  /// analysis types appended in order.
  GenerativeStudyBase(std::string guid, std::string stateGUID, std::string name,
                      const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
                      const std::map<std::string, std::string>& compatibilityTags,
                      const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem);
  GenerativeStudyBase(const GenerativeStudyBase&) = default;
  GenerativeStudyBase(GenerativeStudyBase&&) = default;
  GenerativeStudyBase& operator=(const GenerativeStudyBase&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  GenerativeStudyBase& operator=(GenerativeStudyBase&& other) noexcept;
  ~GenerativeStudyBase() override = default;

  virtual void setStateGUID(std::string value) { stateGUID = std::move(value); }

  std::string getStateGUID() const override { return stateGUID; }
  std::vector<std::string> getAnalysisTypes() const override { return analysisTypes; }
  StudyUnitsSystem getUnitsSystem() const override { return unitsSystem; }

  /// Appends; duplicates are kept.
  void addAnalysisType(std::string type) { analysisTypes.push_back(std::move(type)); }
  void setUnitsSystem(StudyUnitsSystem units) { unitsSystem = units; }

 protected:
  std::vector<std::string> analysisTypes;
  StudyUnitsSystem unitsSystem = StudyUnitsSystem::OV_UNITS;
  std::string stateGUID;
};

}  // namespace Brevant::Impl
