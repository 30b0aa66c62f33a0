#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/studies/StudyUpdate.h>
#include <brevant/studies/impl/ClientStudy.h>

namespace Brevant {
class VariationOptionList;
}

namespace Brevant::Impl {

/// The update that `CloudStudy::startUpdate` makes. Its working copy holds
/// the very variation objects the cloud study caches, so every edit reaches
/// them too; the copy is filled from the cloud study on the first change.
///
/// One recursive mutex guards the working copy: every variation and option
/// change holds it for the whole change (the caller's callbacks and the
/// recording included), as do `addVariation` and `getVariations`, and the
/// first fill holds it while it waits for the host. Code running under it on
/// the same thread may call these again, except a fill while the first fill
/// waits, which raises `std::logic_error`. A host that delivers from another
/// thread must not call a locking operation of this update from that thread
/// while the first fill waits. The record lists, change types, flags and
/// set-up values are not guarded.
class BREVANT_API StudyUpdate : public virtual Brevant::StudyUpdate,
                                public virtual Impl::ClientStudy {
 public:
  using OptionMatch = std::function<bool(const std::shared_ptr<Brevant::VariationOption>&)>;
  using OptionUpdater = std::function<std::shared_ptr<Brevant::VariationOption>(
      const std::shared_ptr<Brevant::VariationOption>&)>;

  /// Takes the cloud study's GUID, name, analysis types, both versions and
  /// units; keeps a state GUID of its own. Raises `std::invalid_argument`
  /// for a null study.
  explicit StudyUpdate(std::shared_ptr<Brevant::CloudStudy> cloudStudy);
  StudyUpdate(const StudyUpdate&) = delete;
  StudyUpdate(StudyUpdate&&) = delete;
  StudyUpdate& operator=(const StudyUpdate&) = delete;
  StudyUpdate& operator=(StudyUpdate&&) = delete;
  ~StudyUpdate() override = default;

  std::shared_ptr<Brevant::CloudStudy> getCloudStudy() const override { return cloudStudy; }
  std::set<StudyChangeType> getChangeTypes() const override { return changeTypes; }
  void addChangeType(StudyChangeType type) override;
  bool isFundamentalChange() const override { return fundamentalChange; }
  void setFundamentalChange(bool fundamental) override { fundamentalChange = fundamental; }
  void updateClientModel(std::shared_ptr<Brevant::ClientModel> value) override;
  void updateClientConfiguration(
      std::shared_ptr<Brevant::ClientConfiguration> configuration) override;
  void updateSpec(OV::Spec value) override;
  void updateUnitsSystem(StudyUnitsSystem units) override;
  void updateClientVersionInfo(const ClientVersionInfo& info) override;
  void updateOrvaneVersion(const OV::VersionInfo& info) override;
  bool isUnitSystemUpdated() const override { return unitSystemUpdated; }
  bool isClientVersionInfoUpdated() const override { return clientVersionInfoUpdated; }
  bool isOVVersionUpdated() const override { return ovVersionUpdated; }
  std::string getDetailedChangeInfo() const override { return detailedChangeInfo; }
  void setDetailedChangeInfo(std::string text) override { detailedChangeInfo = std::move(text); }

  void updateVariation(std::shared_ptr<Brevant::StudyVariation> variation) override;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> getUpdatedVariations() const override {
    return updatedVariations;
  }
  void addParameterValue(std::shared_ptr<Brevant::StudyVariation> variation,
                         std::shared_ptr<Brevant::VariationOption> option,
                         std::vector<std::shared_ptr<Brevant::ParameterValue>> values) override;
  void removeParameterValue(
      std::shared_ptr<Brevant::StudyVariation> variation,
      std::shared_ptr<Brevant::VariationOption> option,
      std::function<bool(const std::shared_ptr<Brevant::ParameterValue>&)> predicate) override;
  void addVariationOption(std::shared_ptr<Brevant::StudyVariation> variation,
                          std::vector<std::shared_ptr<Brevant::VariationOption>> options) override;
  void updateVariationOption(
      std::shared_ptr<Brevant::StudyVariation> variation,
      std::vector<std::shared_ptr<Brevant::VariationOption>> options) override;
  /// Offers each option `match` accepts to `updater`; a non-empty result
  /// replaces it and the old option is recorded as updated. An empty
  /// `match` or `updater` raises `std::bad_function_call` once it would be
  /// called; what was done before stays done and recorded.
  void updateVariationOption(std::shared_ptr<Brevant::StudyVariation> variation, OptionMatch match,
                             OptionUpdater updater);
  void removeVariationOption(
      std::shared_ptr<Brevant::StudyVariation> variation,
      std::vector<std::shared_ptr<Brevant::VariationOption>> options) override;
  void removeVariation(std::shared_ptr<Brevant::StudyVariation> variation) override;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> getRemovedVariations() const override {
    return removedVariations;
  }
  std::vector<std::string> getUpdatedVariationGUIDs() const override;
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> getAddedVariationOptions()
      const override {
    return addedVariationOptions;
  }
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> getUpdatedVariationOptions()
      const override {
    return updatedVariationOptions;
  }
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> getRemovedVariationOptions()
      const override {
    return removedVariationOptions;
  }
  std::vector<std::string> getRemovedVariationGUIDs() const override;

  /// Appends to the working copy, filling it first; records nothing.
  void addVariation(std::shared_ptr<Brevant::StudyVariation> variation) override;
  /// The working copy as it is now; empty, without fetching, before the first change.
  std::vector<std::shared_ptr<Brevant::StudyVariation>> getVariations() override;

 private:
  /// Receives the element a change replaced or removed and the name of the
  /// option that held it (empty at the top level).
  using Edit = std::function<void(std::shared_ptr<Brevant::StudyVariation>, std::string)>;
  /// An edit acting on the option list a change found.
  using ListEdit =
      std::function<void(const std::shared_ptr<Brevant::VariationOptionList>&, const std::string&)>;

  void populateOriginalVariations();
  bool mergeUpdates(const std::shared_ptr<Brevant::StudyVariation>& variation, const Edit& edit,
                    bool remove);
  /// Merges in replace mode; `edit` runs only when the old element is an option list.
  void mergeListEdit(const std::shared_ptr<Brevant::StudyVariation>& variation,
                     const ListEdit& edit);

  std::shared_ptr<Brevant::CloudStudy> cloudStudy;
  std::string detailedChangeInfo;
  std::set<StudyChangeType> changeTypes;
  bool unitSystemUpdated = false;
  bool clientVersionInfoUpdated = false;
  bool ovVersionUpdated = false;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> updatedVariations;
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> addedVariationOptions;
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> updatedVariationOptions;
  std::vector<std::shared_ptr<Brevant::VariationOptionDetails>> removedVariationOptions;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> removedVariations;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> workingVariations;
  bool variationsPopulated = false;
  /// True while the first fill waits for the cloud study.
  bool populating = false;
  std::recursive_mutex mutex;
  bool fundamentalChange = false;
};

}  // namespace Brevant::Impl
