// A host's own study class: Impl::ClientStudy's value constructor keeps every
// argument it is given, and the class lets go of its local results when the
// host is done with the study.
#include <brevant/brevant.h>
#include <ov/ov.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Brevant;

class HostStudy : public Impl::ClientStudy {
 public:
  HostStudy(const std::string& guid, const std::string& stateGUID, const std::string& name,
            const OV::VersionInfo& orvaneVersion, const ClientVersionInfo& clientVersion,
            const std::map<std::string, std::string>& tags,
            const std::vector<std::string>& analysisTypes, std::shared_ptr<ClientModel> model,
            OV::Spec spec, StudyUnitsSystem units)
      : Impl::ClientStudy(guid, stateGUID, name, orvaneVersion, clientVersion, tags, analysisTypes,
                          std::move(model), spec, units) {}

  // A local result and its study keep each other alive: call this while the
  // study is still held, then let go of both.
  void releaseLocalResults() { localResults.clear(); }
};

int main() {
  OV::Orvane solver;  // outlives every study, case and result made from its objects
  const OV::ResultBuilder builder(solver);
  const OV::Part part = builder.addPart();
  OV::Builder(solver).on(part).param("ribs", 2);
  const OV::Spec spec = builder.spec();
  const auto model = ClientModel::create("M1", "Bracket", "D1", "bracket.prt", {}, nullptr);

  auto study = std::make_shared<HostStudy>(
      "PG", "PG-state", "Bracket study", OV::VersionInfo(3, 1, 0),
      ClientVersionInfo("C1", "Host", "VRMC", 1, 2, 0, 0),
      std::map<std::string, std::string>{{"host", "example"}},
      std::vector<std::string>{"structural", "thermal"}, model, spec, StudyUnitsSystem::SI_UNITS);
  Impl::serialize(std::cout, std::static_pointer_cast<GenerativeStudyBase>(study));
  std::cout << "\nmodel kept: " << (study->getModel() == model ? "yes" : "no")
            << "\nspecification kept: "
            << (study->getSpec().getHandle() == spec.getHandle() ? "yes" : "no") << '\n';

  // One option, one case, and its result kept by the study.
  const auto light = VariationOption::create(
      "light", "Light", {ParameterValue::create("ribs", part, "ribs", Value::create(1))}, "", "");
  study->addVariation(VariationOptionList::create("F1", "Finish", {light}, "", ""));
  const auto option = study->getStudyCases().front()->getSelections().front();
  auto result = ClientStudyResult::create("", "light result", study, OVTaskRunInfo(), option);
  study->addLocalResult(result);
  std::cout << "local results: " << study->getLocalResults().size() << '\n';

  const std::weak_ptr<HostStudy> studyLeft = study;
  const std::weak_ptr<ClientStudyResult> resultLeft = result;
  study->releaseLocalResults();
  study.reset();
  result.reset();
  std::cout << "study and result released: "
            << (studyLeft.expired() && resultLeft.expired() ? "yes" : "no") << '\n';
  return 0;
}
