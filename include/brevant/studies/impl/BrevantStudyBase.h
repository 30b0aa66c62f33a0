#pragma once

#include <map>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/studies/BrevantStudyBase.h>
#include <brevant/studies/impl/GenerativeStudyBase.h>

namespace Brevant::Impl {

/// Holds the cloud-study data of a study.
class BREVANT_API BrevantStudyBase : public virtual Impl::GenerativeStudyBase,
                                     public virtual Brevant::BrevantStudyBase {
 public:
  /// The default study base, a default cloud version, no permissions, an
  /// empty context text and the state `Unknown`.
  BrevantStudyBase() = default;
  /// Stores every argument through the bases and its own members, also when
  /// a more-derived class has built the bases: GUID, name and state GUID
  /// exactly as given, the analysis types appended, the tags and the
  /// permissions replacing what was there. The state comes before the cloud
  /// version here.
  BrevantStudyBase(std::string guid, std::string stateGUID, std::string name,
                   const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
                   const std::map<std::string, std::string>& compatibilityTags,
                   const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem,
                   StudyState state, const CloudVersion& versionInfo,
                   const std::vector<std::string>& permissions, std::string contextInfo);
  BrevantStudyBase(const BrevantStudyBase&) = default;
  BrevantStudyBase(BrevantStudyBase&&) = default;
  BrevantStudyBase& operator=(const BrevantStudyBase&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  BrevantStudyBase& operator=(BrevantStudyBase&& other) noexcept;
  ~BrevantStudyBase() override = default;

  CloudVersion getVersionInfo() const override { return versionInfo; }
  std::vector<std::string> getPermissions() const override { return permissions; }
  StudyState getState() const override { return state; }
  std::string getContextInfo() const override { return contextInfo; }

 protected:
  void setVersionInfo(const CloudVersion& version) { versionInfo = version; }
  void setPermissions(const std::vector<std::string>& list) { permissions = list; }
  void setState(StudyState value) { state = value; }
  void setContextInfo(std::string text) { contextInfo = std::move(text); }

  CloudVersion versionInfo;
  std::vector<std::string> permissions;
  std::string contextInfo;
  StudyState state = StudyState::Unknown;
};

}  // namespace Brevant::Impl
