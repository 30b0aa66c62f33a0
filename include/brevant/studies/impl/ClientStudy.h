#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/studies/ClientStudy.h>
#include <brevant/studies/impl/GenerativeClientStudy.h>
#include <ov/Spec.h>

namespace Brevant::Impl {

/// The client study the host constructs. Only its study-base data is
/// written to JSON, as a "GenerativeStudyBase" document.
class BREVANT_API ClientStudy : public virtual Impl::GenerativeClientStudy,
                                public virtual Brevant::ClientStudy {
 public:
  /// A new GUID, an empty name, the default set-up, a new state GUID,
  /// `OV_UNITS`, and nothing else.
  ClientStudy();
  /// The identity and set-up exactly as given (an empty GUID stays empty);
  /// an empty state GUID is replaced by a new one and `NONE_UNITS` by `OV_UNITS`.
  /// Every argument is stored through the bases, also in a subclass, whether
  /// or not it builds the virtual bases itself: the analysis types given
  /// here replace any the subclass gave those bases.
  ClientStudy(std::string guid, std::string stateGUID, std::string name,
              OV::VersionInfo orvaneVersion, ClientVersionInfo clientVersion,
              const std::map<std::string, std::string>& compatibilityTags,
              std::vector<std::string> analysisTypes, std::shared_ptr<Brevant::ClientModel> model,
              OV::Spec spec, StudyUnitsSystem unitsSystem);
  /// Shares the variations, model, configuration and results; copies the
  /// maps, the lists and the specification handle.
  ClientStudy(const ClientStudy&) = default;
  ClientStudy(ClientStudy&&) = default;
  ClientStudy& operator=(const ClientStudy&) = default;
  /// Moves every held piece once (a defaulted one could move a shared virtual base twice).
  ClientStudy& operator=(ClientStudy&& other) noexcept;
  ~ClientStudy() override = default;

  virtual void setModel(std::shared_ptr<Brevant::ClientModel> value) { model = std::move(value); }
  virtual void setSpec(OV::Spec value) { spec = value; }

  void setName(std::string value) override { Impl::Named::setName(std::move(value)); }
  void attachViewable(std::string viewableName, std::string path) override;
  void attachFile(std::string fileName, std::string path) override;
  std::map<std::string, std::string> getAttachedFiles() const override { return attachedFiles; }
  std::map<std::string, std::string> getViewables() const override { return viewables; }
  void addVariation(std::shared_ptr<Brevant::StudyVariation> variation) override;
  std::shared_ptr<Brevant::ClientConfiguration> getClientConfiguration() const override {
    return clientConfiguration;
  }
  void addLocalResult(std::shared_ptr<Brevant::ClientStudyResult> result) override;
  std::vector<std::shared_ptr<Brevant::ClientStudyResult>> getLocalResults() const override {
    return localResults;
  }

  std::vector<std::shared_ptr<Brevant::StudyVariation>> getVariations() override {
    return variations;
  }
  std::shared_ptr<Brevant::ClientModel> getModel() override { return model; }
  OV::Spec getSpec() override { return spec; }

  /// Null allowed.
  void setClientConfiguration(std::shared_ptr<Brevant::ClientConfiguration> configuration) {
    clientConfiguration = std::move(configuration);
  }

 protected:
  /// As the public value constructor, without a model and a specification.
  ClientStudy(std::string guid, std::string stateGUID, std::string name,
              OV::VersionInfo orvaneVersion, ClientVersionInfo clientVersion,
              const std::map<std::string, std::string>& compatibilityTags,
              std::vector<std::string> analysisTypes, StudyUnitsSystem unitsSystem);

  /// Gives an empty state GUID a new GUID and turns `NONE_UNITS` into `OV_UNITS`.
  void setDefaults();

  std::shared_ptr<Brevant::ClientConfiguration> clientConfiguration;
  /// Each result keeps the study alive: a subclass clears this list when done
  /// with the study, so that both can be freed.
  std::vector<std::shared_ptr<Brevant::ClientStudyResult>> localResults;
  std::vector<std::shared_ptr<Brevant::StudyVariation>> variations;
  std::map<std::string, std::string> attachedFiles;
  std::map<std::string, std::string> viewables;
  std::shared_ptr<Brevant::ClientModel> model;
  OV::Spec spec;
};

}  // namespace Brevant::Impl
