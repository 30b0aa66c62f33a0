#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/results/ClientStudyResult.h>
#include <brevant/results/impl/StudyResult.h>

namespace Brevant::Impl {

/// Holds a client result. It keeps a strong reference to its study; once
/// the host adds the result to the study, each keeps the other alive.
/// Copies share the details, the load-case results and the study.
class BREVANT_API ClientStudyResult : public virtual Impl::StudyResult,
                                      public virtual Brevant::ClientStudyResult {
 public:
  /// An empty `guid` gets a fresh GUID. `study` must not be empty
  /// (`std::invalid_argument`).
  ClientStudyResult(std::string guid, std::string name, std::shared_ptr<Brevant::ClientStudy> study,
                    const OVTaskRunInfo& runInfo,
                    std::vector<std::shared_ptr<Brevant::VariationSelection>> selections);
  /// Also keeps the specification's handle and its load-case results, with
  /// `values` added to each "CombinedLoadCase" result.
  ClientStudyResult(std::string guid, std::string name, std::shared_ptr<Brevant::ClientStudy> study,
                    const OVTaskRunInfo& runInfo, OV::Spec spec,
                    std::vector<std::shared_ptr<Brevant::ParameterValue>> values,
                    std::vector<std::shared_ptr<Brevant::VariationSelection>> selections);
  ClientStudyResult(const ClientStudyResult&) = default;
  ClientStudyResult(ClientStudyResult&&) = default;
  ClientStudyResult& operator=(const ClientStudyResult& other);
  ClientStudyResult& operator=(ClientStudyResult&& other) noexcept;
  ~ClientStudyResult() override = default;

  std::shared_ptr<Brevant::LocalGenerationDetails> getLocalGenerationDetails() const override {
    return localGenerationDetails;
  }
  std::string getStudyGUID() const override;
  OV::Spec getResultSpec() const override { return resultSpec; }
  void attachViewable(std::string name, std::string path) override;
  std::map<std::string, std::string> getViewables() const override { return viewables; }
  void addResultParameter(std::shared_ptr<Brevant::ParameterValue> value) override;
  std::vector<std::shared_ptr<Brevant::LoadCaseResult>> getLoadCaseResultParameters()
      const override {
    return loadCaseResults;
  }

 protected:
  std::shared_ptr<Brevant::LocalGenerationDetails> localGenerationDetails;
  std::vector<std::shared_ptr<Brevant::LoadCaseResult>> loadCaseResults;
  std::map<std::string, std::string> viewables;
  OV::Spec resultSpec;
  std::shared_ptr<Brevant::ClientStudy> study;

 private:
  void populateData(std::string guid, std::string name, std::shared_ptr<Brevant::ClientStudy> owner,
                    const OVTaskRunInfo& runInfo,
                    const std::vector<std::shared_ptr<Brevant::VariationSelection>>& selections);
};

}  // namespace Brevant::Impl
