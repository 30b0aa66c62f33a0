// A host design application's walk through one whole study: a design model,
// a solver specification, a client study with its variations, the study
// cases, one case applied and "solved", its recorded result, everything
// written as JSON and read back, and a value kept in the app data.
//
//   brevant_example [output-folder] [app-data-root]
//
// Both folders default to folders under the current one. Exits non-zero on
// any failure.

#include <brevant/brevant.h>
#include <ov/ov.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Brevant;
namespace fs = std::filesystem;

namespace {

void require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error("check failed: " + what);
}

std::string valueText(const std::shared_ptr<Value>& value) {
  if (!value) return "-";
  if (value->getType() == OV::ParameterType::Object) return "<" + value->getOrvaneType() + ">";
  const json& primitive = value->getJSON();
  if (primitive.is_number_float()) {
    std::ostringstream text;
    text << std::setprecision(6) << primitive.get<double>();
    return text.str();
  }
  return primitive.is_string() ? primitive.get<std::string>() : primitive.dump();
}

// Prints rows as columns padded to their widest cell; the last column is not
// padded, so no line ends in blanks.
void printTable(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t column = 0; column < row.size(); ++column) {
      widths[column] = std::max(widths[column], row[column].size());
    }
  }
  for (const auto& row : rows) {
    std::cout << indent;
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column + 1 < row.size()) {
        std::cout << std::left << std::setw(static_cast<int>(widths[column] + 2)) << row[column];
      } else {
        std::cout << row[column];
      }
    }
    std::cout << "\n";
  }
}

// What kind of solver result a load-case result holds, told by its value
// names: the combined extremes of a part, or a structural, modal or thermal
// result.
std::string resultKind(const LoadCaseResult& loadCase) {
  if (loadCase.getName() == "CombinedLoadCase") return "combined";
  for (const auto& value : loadCase.getParameterValues()) {
    if (!value) continue;
    const std::string name = value->getName();
    if (name.rfind("Mode_", 0) == 0) return "modal";
    if (name.rfind("TemperatureState_", 0) == 0 || name == "TotalThermalEnergy" ||
        name == "NetHeatFlux") {
      return "thermal";
    }
    return "structural";
  }
  return "-";
}

// Writes with the library's stream writer, reads it back with its reader and
// checks that writing again gives the same text.
template <class T>
void roundTrip(const fs::path& file, const T& written) {
  std::string text;
  {
    std::ostringstream out;
    Impl::serialize(out, written);
    text = out.str();
  }
  std::ofstream(file, std::ios::binary) << text;
  T read{};
  std::ifstream in(file, std::ios::binary);
  Impl::deserialize(in, read);
  std::ostringstream again;
  Impl::serialize(again, read);
  require(again.str() == text, file.filename().string() + " reads back as written");
  std::cout << "  wrote " << file.string() << " (" << text.size() << " bytes, round trip ok)\n";
}

std::shared_ptr<ClientModel> makeModel() {
  const auto plm = ClientModelPLMDetails::create("Bracket assembly", "B", "3", false);
  const auto assembly = ClientModel::create(UniquelyIdentified::generateGUID(), "Bracket",
                                            UniquelyIdentified::generateGUID(), "bracket.asm",
                                            {{"units", "mm"}}, plm);
  for (const char* file : {"arm.prt", "base.prt"}) {
    const auto part = ClientModel::create(UniquelyIdentified::generateGUID(), file,
                                          UniquelyIdentified::generateGUID(), file, {}, nullptr);
    assembly->addDependency(ClientModelDependency::create(part));
  }
  return assembly;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const fs::path output = fs::absolute(argc > 1 ? argv[1] : "brevant-demo-output");
    const fs::path appDataRoot = fs::absolute(argc > 2 ? argv[2] : "brevant-demo-appdata");
    fs::create_directories(output);

    // 1. The design model the study is set up on.
    const auto model = makeModel();
    std::cout << "Model " << model->getName() << " with " << model->getDependencies().size()
              << " dependencies, structure hash " << std::hex << model->getModelGUIDHash()
              << std::dec << "\n";

    // 2. The solver specification (in the solver-object library).
    OV::Orvane solver;
    const OV::ResultBuilder specification(solver);
    specification.addSimulate();
    specification.addLoadCase(1, "Gravity");
    specification.addLoadCase(2);  // unnamed
    specification.addThermalLoadCase(3, "Heat");
    const OV::Part arm = specification.addPart();
    specification.addIsotropic(arm, 250.0);
    specification.addPartDesignStep(arm);
    OV::Builder(solver).on(arm).param("thickness", 2.0, "mm").param("ribs", 2);
    const OV::Spec spec = specification.spec();

    // 3. The client study and its variations.
    const std::map<std::string, std::string> tags = {{"host", "example"}};
    const auto studyObject = std::make_shared<Impl::ClientStudy>(
        UniquelyIdentified::generateGUID(), "", "Bracket study", OV::VersionInfo(),
        ClientVersionInfo(), tags, std::vector<std::string>{"structural"}, model, spec,
        StudyUnitsSystem::SI_UNITS);
    Impl::ClientStudy& study = *studyObject;
    MachineInfo machine;
    machine.osInfo = "Linux";
    machine.maxCpuCores = 8;
    study.setClientConfiguration(ClientConfiguration::create(machine));
    const auto thickness = StudyParameter::create("thickness", arm, "thickness", 0);
    study.addVariation(ParameterVariationList::create(
        UniquelyIdentified::generateGUID(), thickness,
        {Value::create(2.0), Value::create(3.0), Value::create(4.0)}));
    const auto ribs = StudyParameter::create("ribs", arm, "ribs", 0);
    study.addVariation(ParameterVariationRange::create(UniquelyIdentified::generateGUID(), ribs,
                                                       Value::create(2), Value::create(4),
                                                       Value::create(1)));
    const auto ribsOfLight =
        ParameterVariationList::create(UniquelyIdentified::generateGUID(), "light ribs", ribs,
                                       {Value::create(1), Value::create(2)});
    study.addVariation(VariationOptionList::create(
        UniquelyIdentified::generateGUID(), "Finish",
        {VariationOption::create(
             "standard", "Standard",
             {ParameterValue::create("thickness", arm, "thickness", Value::create(2.5))}, {}, "",
             ""),
         VariationOption::create("light", "Light", {}, {ribsOfLight}, "", "")},
        "", ""));

    // 4. Its study cases, as a table.
    const auto cases = study.getStudyCases();
    std::cout << "\n" << cases.size() << " study cases\n";
    std::vector<std::vector<std::string>> caseRows = {
        {"index", "name", "parameter values", "options"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
      std::string values, options;
      for (const auto& value : cases[i]->getParameterValues()) {
        values +=
            (values.empty() ? "" : " ") + value->getName() + "=" + valueText(value->getValue());
      }
      for (const auto& details : cases[i]->getVariationOptionDetails()) {
        if (details->getNodeType().empty()) continue;
        options += (options.empty() ? "" : " ") + details->getNodeType() + "/" + details->getName();
      }
      caseRows.push_back({std::to_string(i), cases[i]->getName(), values.empty() ? "-" : values,
                          options.empty() ? "-" : options});
    }
    printTable(caseRows, "");
    require(!cases.empty(), "the study has cases");

    // 5. One case applied to a copy of the specification: the first one
    // that chose an option with a nested variation.
    std::shared_ptr<StudyCase> chosen;
    std::shared_ptr<VariationSelection> chosenOption;
    for (const auto& candidate : cases) {
      const auto option =
          std::dynamic_pointer_cast<VariationOptionSelection>(candidate->getSelections()[0]);
      if (option && !option->getDependentSelections().empty()) {
        chosen = candidate;
        chosenOption = option;
        break;
      }
    }
    require(chosen != nullptr, "a case with a nested option choice");
    OV::Spec applied = chosen->applyToSpec(spec);
    require(applied.getHandle() != spec.getHandle(), "the case is applied to a copy");
    std::cout << "\nApplied " << chosen->getName() << " to a copy of the specification\n";

    // 6. The solver's part: result objects written into the applied copy,
    // for the copy's own step, part and load cases.
    {
      const OV::ResultBuilder solved(solver, applied);
      const OV::DesignStep step = applied.getRecipe().childSteps().getItem(0);
      const auto loadCase = [&](std::uint64_t index) {
        return OV::LoadCase(&solver, solver.getObjectAt({applied.getHandle(), "loadCases", index}));
      };
      const OV::Part part(&solver, solver.getObjectAt({applied.getHandle(), "bodies", 0}));
      const OV::SimulatorBodyResults results = solved.addBodyResults(part, step);
      solved.addDisplacementState(solved.addElastic(results, loadCase(0)),
                                  {0.42f, 0.0f, 120.0f, 2.0f});
      solved.addDisplacementState(solved.addElastic(results, loadCase(1)),
                                  {0.77f, 0.01f, 180.0f, 4.0f});
      const OV::ResultStructuralModal modal = solved.addModal(results, loadCase(0));
      solved.addModeShape_v3(modal, 41.5);
      solved.addModeShape_v3(modal, 97.25);
      const OV::ResultThermal thermal = solved.addThermal(results, loadCase(2));
      solved.addTemperatureState(thermal, 355.0f, 293.0f);
      std::cout << "Wrote displacement, modal and thermal results into the applied copy\n";
    }

    // 7. The run recorded as a result of that case, with its extracted values.
    OVTaskRunInfo run;
    run.success = true;
    run.threadsUsed = 8;
    run.duration = 12.5;
    run.actualIterations = "42";
    const auto result =
        ClientStudyResult::create(UniquelyIdentified::generateGUID(), chosen->getName() + " result",
                                  studyObject, run, applied, {}, chosenOption);
    require(result != nullptr, "the result finds its case");
    require(!result->getLoadCaseResultParameters().empty(), "values are extracted from the run");
    std::cout << "\nResult of " << chosen->getName() << ":\n";
    std::vector<std::vector<std::string>> resultRows = {{"kind", "load case", "values"}};
    for (const auto& loadCase : result->getLoadCaseResultParameters()) {
      std::string values;
      for (const auto& value : loadCase->getParameterValues()) {
        values += (values.empty() ? "" : " ") + value->getName() + "=" +
                  valueText(value->getValue()) +
                  (value->getUnits().empty() ? "" : " " + value->getUnits());
      }
      resultRows.push_back({resultKind(*loadCase), loadCase->getName(), values});
    }
    printTable(resultRows, "  ");

    // 8. Writing and reading back.
    std::cout << "\nWriting to " << output.string() << "\n";
    roundTrip(output / "study.json", std::static_pointer_cast<GenerativeStudyBase>(
                                         std::make_shared<Impl::ClientStudy>(study)));
    roundTrip(output / "model.json", model);
    roundTrip(output / "case.json", chosen);
    roundTrip(output / "option-details.json", chosen->getVariationOptionDetails());
    roundTrip(output / "variations.json", study.getVariations());
    roundTrip(output / "result-load-cases.json", result->getLoadCaseResultParameters());
    roundTrip(output / "result-run.json", result->getLocalGenerationDetails());
    {
      // A client result is written for the service and not read back.
      std::ofstream file(output / "result.json", std::ios::binary);
      Impl::serialize(file, std::static_pointer_cast<StudyCase>(result));
      std::cout << "  wrote " << (output / "result.json").string() << " (written only)\n";
    }

    // 9. A value kept in the app data.
    ::setenv("ZORVAT_KM_ROOT", appDataRoot.c_str(), 1);
    Impl::setAppData("lastStudy", study.getGUID());
    require(Impl::getAppDataByKey("lastStudy") == study.getGUID(), "the app data keeps the value");
    std::cout << "\nKept lastStudy in the app data under " << appDataRoot.string() << "\n";

    applied.destroy();
    std::cout << "\nDone.\n";
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "brevant_example: " << error.what() << "\n";
    return EXIT_FAILURE;
  }
}
