#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/LocalGenerationDetails.h>
#include <brevant/results/OVTaskRunInfo.h>
#include <brevant/results/StudyResult.h>
#include <ov/Spec.h>

namespace Brevant {

class ClientStudy;

/// The result of a solver run the host performed on the client for one study
/// case. Written only: its document holds the name, the GUID and the
/// generic fields, and has no registry row.
class BREVANT_API ClientStudyResult : public virtual StudyResult {
 public:
  static constexpr const char* JSON_TYPE = "ClientStudyResult";

  ClientStudyResult(const ClientStudyResult&) = default;
  ClientStudyResult& operator=(const ClientStudyResult&) = default;

  /// Empty when the study had no client configuration.
  virtual std::shared_ptr<LocalGenerationDetails> getLocalGenerationDetails() const = 0;
  /// The GUID of the study the result belongs to.
  virtual std::string getStudyGUID() const = 0;
  /// The solved specification (a handle copy); no object when none was given.
  virtual OV::Spec getResultSpec() const = 0;
  /// Adds the viewable unless the name is there already (the first path stays).
  virtual void attachViewable(std::string name, std::string path) = 0;
  virtual std::map<std::string, std::string> getViewables() const = 0;
  /// Adds the value to the first "CombinedLoadCase" result; dropped when there is none.
  virtual void addResultParameter(std::shared_ptr<ParameterValue> value) = 0;
  /// In extraction order; the results are shared.
  virtual std::vector<std::shared_ptr<LoadCaseResult>> getLoadCaseResultParameters() const = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override;

  /// A result without a solved specification. Empty when the selection does
  /// not name an option of the study (see the overload below), as for any
  /// case made only of parameter values.
  static std::shared_ptr<ClientStudyResult> create(std::string guid, std::string name,
                                                   std::shared_ptr<ClientStudy> study,
                                                   const OVTaskRunInfo& runInfo,
                                                   std::shared_ptr<VariationSelection> selection);
  /// A result with the load-case results of `spec`, `values` added to every
  /// "CombinedLoadCase" result. The selection's GUID names the case: an
  /// option list's GUID, a colon, the list's name, a colon and the option
  /// key. The result takes the selections of the first case that holds that
  /// option; when there is none, no result is made and the pointer is empty.
  /// Only the handle of `spec` is kept: the caller keeps the specification
  /// alive while it uses `getResultSpec()`. An empty study or selection raises
  /// `std::invalid_argument`; the errors of case generation and extraction pass.
  static std::shared_ptr<ClientStudyResult> create(
      std::string guid, std::string name, std::shared_ptr<ClientStudy> study,
      const OVTaskRunInfo& runInfo, OV::Spec spec,
      std::vector<std::shared_ptr<ParameterValue>> values,
      std::shared_ptr<VariationSelection> selection);

 protected:
  ClientStudyResult() = default;
  ~ClientStudyResult() override = default;
};

}  // namespace Brevant
