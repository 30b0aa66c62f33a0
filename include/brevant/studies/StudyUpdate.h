#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/Enums.h>
#include <brevant/studies/ClientStudy.h>
#include <brevant/studies/ClientVersionInfo.h>
#include <ov/Spec.h>
#include <ov/VersionInfo.h>

namespace Brevant {

class ClientConfiguration;
class ClientModel;
class CloudStudy;
class ParameterValue;
class StudyVariation;
class VariationOption;
class VariationOptionDetails;

/// A change set against one cloud study, written as JSON for the service and
/// never read back. Changes to variations and options go into a working copy
/// of the study's variations and are recorded; a change whose variation is
/// found nowhere in that copy changes and records nothing. The search for it
/// raises, changing nothing, when it meets an option list reachable from its
/// own options (`std::logic_error`) or one nested deeper than 127 option
/// lists (`std::length_error`).
class BREVANT_API StudyUpdate : public virtual ClientStudy {
 public:
  static constexpr const char* JSON_TYPE = "StudyUpdate";

  StudyUpdate(const StudyUpdate&) = default;
  StudyUpdate& operator=(const StudyUpdate&) = default;

  virtual std::shared_ptr<CloudStudy> getCloudStudy() const = 0;
  /// Ascending by value, each type once.
  virtual std::set<StudyChangeType> getChangeTypes() const = 0;
  /// A type up to `EditMaterialChange` also marks the change fundamental.
  virtual void addChangeType(StudyChangeType type) = 0;
  virtual bool isFundamentalChange() const = 0;
  virtual void setFundamentalChange(bool fundamental) = 0;
  virtual void updateClientModel(std::shared_ptr<ClientModel> model) = 0;
  virtual void updateClientConfiguration(std::shared_ptr<ClientConfiguration> configuration) = 0;
  virtual void updateSpec(OV::Spec spec) = 0;
  virtual void updateUnitsSystem(StudyUnitsSystem units) = 0;
  virtual void updateClientVersionInfo(const ClientVersionInfo& info) = 0;
  virtual void updateOrvaneVersion(const OV::VersionInfo& info) = 0;
  virtual bool isUnitSystemUpdated() const = 0;
  virtual bool isClientVersionInfoUpdated() const = 0;
  virtual bool isOVVersionUpdated() const = 0;
  virtual std::string getDetailedChangeInfo() const = 0;
  virtual void setDetailedChangeInfo(std::string text) = 0;
  /// Puts `variation` in place of the element with its GUID (a top-level one
  /// moves to the end) and records it.
  virtual void updateVariation(std::shared_ptr<StudyVariation> variation) = 0;
  virtual std::vector<std::shared_ptr<StudyVariation>> getUpdatedVariations() const = 0;
  /// Adds the values to the first option of the list with the ID of
  /// `option`, and records that option as updated when there is one.
  virtual void addParameterValue(std::shared_ptr<StudyVariation> variation,
                                 std::shared_ptr<VariationOption> option,
                                 std::vector<std::shared_ptr<ParameterValue>> values) = 0;
  /// Removes the matching values of the first option with the ID of
  /// `option`; records that option as updated only when a value went.
  virtual void removeParameterValue(
      std::shared_ptr<StudyVariation> variation, std::shared_ptr<VariationOption> option,
      std::function<bool(const std::shared_ptr<ParameterValue>&)> predicate) = 0;
  /// Appends each option to the list and records it as added.
  virtual void addVariationOption(std::shared_ptr<StudyVariation> variation,
                                  std::vector<std::shared_ptr<VariationOption>> options) = 0;
  /// Replaces every option with the ID of a given one, recording each
  /// replaced option; an ID the list lacks adds nothing.
  virtual void updateVariationOption(std::shared_ptr<StudyVariation> variation,
                                     std::vector<std::shared_ptr<VariationOption>> options) = 0;
  /// Removes the options with the IDs of the given ones and records each
  /// given option, also when the list did not hold it.
  virtual void removeVariationOption(std::shared_ptr<StudyVariation> variation,
                                     std::vector<std::shared_ptr<VariationOption>> options) = 0;
  /// Removes the first element with the GUID of `variation` and records it.
  virtual void removeVariation(std::shared_ptr<StudyVariation> variation) = 0;
  virtual std::vector<std::shared_ptr<StudyVariation>> getRemovedVariations() const = 0;
  virtual std::vector<std::string> getUpdatedVariationGUIDs() const = 0;
  virtual std::vector<std::shared_ptr<VariationOptionDetails>> getAddedVariationOptions() const = 0;
  virtual std::vector<std::shared_ptr<VariationOptionDetails>> getUpdatedVariationOptions()
      const = 0;
  virtual std::vector<std::shared_ptr<VariationOptionDetails>> getRemovedVariationOptions()
      const = 0;
  virtual std::vector<std::string> getRemovedVariationGUIDs() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// The identity and the change set; no generic fields and not the working copy.
  void toJSON(json& target) const override;

 protected:
  StudyUpdate() = default;
  ~StudyUpdate() override = default;

  /// Adds "stateGUID", the set-up values marked as updated, "cloudStudy", the
  /// change information and the five record lists.
  void addToJSON(json& target) const;
};

}  // namespace Brevant
