#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/studies/CloudStudy.h>
#include <brevant/studies/impl/BrevantStudy.h>
#include <ov/Spec.h>

namespace Brevant::Impl {

/// The library's part of a cloud study: the model, the specification and the
/// variations are fetched once and cached after the first successful wait;
/// state and permissions are fetched on every call. Abstract: the host's
/// subclass builds every virtual base and supplies the fetch operations and
/// `getSharedThis`.
///
/// Nothing here is locked: the caller serialises the getters of one study,
/// including the first fill of every update bound to it.
class BREVANT_API CloudStudy : public virtual Impl::BrevantStudy,
                               public virtual Brevant::CloudStudy {
 public:
  CloudStudy() = default;
  /// Keeps nothing of its arguments: only a most-derived class builds the bases.
  CloudStudy(std::string guid, std::string stateGUID, std::string name,
             const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
             const std::map<std::string, std::string>& compatibilityTags,
             const std::vector<std::string>& analysisTypes, StudyUnitsSystem unitsSystem);
  /// Shares the cached model and variations, copies the specification handle.
  CloudStudy(const CloudStudy&) = default;
  CloudStudy(CloudStudy&&) = default;
  CloudStudy& operator=(const CloudStudy&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  CloudStudy& operator=(CloudStudy&& other) noexcept;
  ~CloudStudy() override = default;

  /// The shared pointer that owns this very study.
  virtual std::shared_ptr<Brevant::CloudStudy> getSharedThis() = 0;

  /// Fetched and waited on at the first call; a failed wait stores nothing,
  /// so the next call fetches again. Host errors arrive as plain standard
  /// exceptions with their text.
  std::shared_ptr<Brevant::ClientModel> getModel() override;
  /// As `getModel`; a copy of the cached handle.
  OV::Spec getSpec() override;
  /// As `getModel`; a copy of the cached list sharing its variation objects.
  std::vector<std::shared_ptr<Brevant::StudyVariation>> getVariations() override;

  StudyState getLatestState() override;
  std::vector<std::string> getLatestPermissions() override;
  /// Raises `std::invalid_argument` when `getSharedThis()` is empty or owns
  /// another object.
  std::shared_ptr<Brevant::StudyUpdate> startUpdate() override;

 protected:
  bool modelFetched = false;
  std::shared_ptr<Brevant::ClientModel> model;
  bool specFetched = false;
  OV::Spec spec;
  bool variationsFetched = false;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> variations;
};

}  // namespace Brevant::Impl
