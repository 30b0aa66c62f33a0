#pragma once

#include <map>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/studies/GenerativeStudy.h>
#include <brevant/studies/impl/GenerativeStudyBase.h>

namespace Brevant::Impl {

/// A study base with content; abstract, so the most-derived class builds
/// every virtual base.
class BREVANT_API GenerativeStudy : public virtual Impl::GenerativeStudyBase,
                                    public virtual Brevant::GenerativeStudy {
 public:
  GenerativeStudy() = default;
  /// Keeps nothing of its arguments: only a most-derived class builds the bases.
  GenerativeStudy(std::string guid, std::string stateGUID, std::string name,
                  const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
                  const std::map<std::string, std::string>& compatibilityTags,
                  const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem);
  GenerativeStudy(const GenerativeStudy&) = default;
  GenerativeStudy(GenerativeStudy&&) = default;
  GenerativeStudy& operator=(const GenerativeStudy&) = default;
  /// Moves the study-base data once.
  GenerativeStudy& operator=(GenerativeStudy&& other) noexcept;
  ~GenerativeStudy() override = default;
};

}  // namespace Brevant::Impl
