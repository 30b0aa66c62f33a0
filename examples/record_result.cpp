// Recording a result: a study with a list L, an option list O (option X, and
// option Y holding a list M) and a range R; its seven cases, and the call
// that records a solver run for each case that can be recorded.
#include <brevant/brevant.h>
#include <ov/ov.h>

#include <iostream>
#include <memory>
#include <string>

using namespace Brevant;

namespace {

std::shared_ptr<StudyParameter> textParameter(const std::string& name) {
  return StudyParameter::create(name, OV::ParameterType::String, "", {ValueLoc(name)});
}

// "L=a1", "O/X", "O/Y(M=b1)": one selection as the rules picture it.
std::string describe(const std::shared_ptr<VariationSelection>& selection) {
  if (const auto value = std::dynamic_pointer_cast<ParameterValueSelection>(selection)) {
    const json& primitive = value->getParameterValue()->getValue()->getJSON();
    return selection->getName() + "=" +
           (primitive.is_string() ? primitive.get<std::string>() : primitive.dump());
  }
  const auto option = std::dynamic_pointer_cast<VariationOptionSelection>(selection);
  std::string text = "O/" + option->getName();
  for (const auto& dependent : option->getDependentSelections()) {
    text += "(" + describe(dependent) + ")";
  }
  return text;
}

std::string describe(const std::vector<std::shared_ptr<VariationSelection>>& selections) {
  std::string text;
  for (const auto& selection : selections) text += (text.empty() ? "" : " ") + describe(selection);
  return text;
}

}  // namespace

int main() {
  auto study = std::make_shared<Impl::ClientStudy>();
  study->addVariation(ParameterVariationList::create("L-guid", "L", textParameter("L"),
                                                     {Value::create("a1"), Value::create("a2")}));
  const auto m = ParameterVariationList::create("M-guid", "M", textParameter("M"),
                                                {Value::create("b1"), Value::create("b2")});
  study->addVariation(VariationOptionList::create(
      "O-guid", "O",
      {VariationOption::create("X", "X", "", ""), VariationOption::create("Y", "Y", {m}, "", "")},
      "", ""));
  const auto r = StudyParameter::create("R", OV::ParameterType::Double, "", {ValueLoc("R")});
  study->addVariation(ParameterVariationRange::create("R-guid", "R", r, Value::create(1.0),
                                                      Value::create(3.0), Value::create(1.0)));

  OVTaskRunInfo run;  // what the host's solver reports of its run
  run.success = true;
  for (const auto& studyCase : study->getStudyCases()) {
    // The selection names the case by its option; a case of parameter values
    // alone has none, and gets no result: an empty pointer, no error.
    const auto result = ClientStudyResult::create("", studyCase->getName() + " result", study, run,
                                                  studyCase->getSelections().front());
    std::cout << studyCase->getName() << ": " << describe(studyCase->getSelections()) << " -> "
              << (result ? "recorded as " + describe(result->getSelections()) : "not recorded")
              << '\n';
  }
  return 0;
}
