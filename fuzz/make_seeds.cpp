// Writes the seed documents of the reader targets into fuzz/corpus/: small
// valid documents of every class, made by the library's own writers so that
// they stay what the readers take. Run by `scripts/fuzz --seeds`.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/LocalGenerationDetails.h>
#include <brevant/results/Message.h>
#include <brevant/results/Streams.h>
#include <brevant/results/StudyResult.h>
#include <brevant/studies/BrevantStudyBase.h>
#include <brevant/studies/ClientConfiguration.h>
#include <brevant/studies/ClientModel.h>
#include <brevant/studies/ClientModelDependency.h>
#include <brevant/studies/ClientModelPLMDetails.h>
#include <brevant/studies/GenerativeStudyBase.h>
#include <brevant/studies/Streams.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionDetails.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <ov/VersionInfo.h>

namespace {

using namespace Brevant;
namespace fs = std::filesystem;

// Builds a fixed set of sample entities and writes each as a small text file, in one subfolder per
// fuzz target. The small functions below make the entities, the larger ones out of the smaller;
// main turns them into text through streamed or document and hands the text to save. This path is
// the one piece of shared state: main sets it from its argument, and save reads it, so it has to
// be set before the first save.
fs::path corpusRoot;

// The target names the subfolder, so save("composed_guid", "option.txt", ...) writes
// composed_guid/option.txt below the root. A folder that is already there is left as it is, which
// lets several seeds share one target.
void save(const std::string& target, const std::string& file, const std::string& text) {
  const fs::path folder = corpusRoot / target;
  fs::create_directories(folder);
  // Binary mode keeps a newline as one byte on Windows too, so the seed holds exactly the given
  // text. Opening the file also empties it, so a second run replaces a seed and does not append to
  // it.
  std::ofstream out(folder / file, std::ios::binary);
  out << text;
}

// Goes through the entity's own virtual-style toJSON interface, whereas streamed uses the
// serialize functions. The dump has no indent argument and so comes out on one line.
std::string document(const JsonSerializable& entity) {
  json written;
  entity.toJSON(written);
  return written.dump();
}

// Inside this template the parameter Value hides the library's class Value. The serialize overload
// follows from the static type of the argument, which is why main converts some pointers to a base
// type before the call.
template <class Value>
std::string streamed(const Value& value) {
  std::ostringstream out;
  Impl::serialize(out, value);
  return out.str();
}

// --- sample entities ----------------------------------------------------------

std::shared_ptr<StudyParameter> thickness() {
  return StudyParameter::create("Thickness", OV::ParameterType::Double, "mm",
                                {ValueLoc("thickness", 0)});
}

// The callers pass different numbers, 7 in options, 2 in the value selection and 3 in the load
// case, so a value seen in a seed shows where it came from.
std::shared_ptr<ParameterValue> density(int value) {
  return ParameterValue::create("Density", {ValueLoc("density", 1)}, Value::create(value));
}

std::shared_ptr<ParameterVariationList> valueList() {
  auto list = ParameterVariationList::create("P1", "p", thickness(),
                                             {Value::create(1.5), Value::create(2.5)});
  // The inner pair starts with a string, so the braces build the object {"k":1} and not an array.
  // The field is added after creation because create takes no generic fields here.
  list->addGenericField("note", json{{"k", 1}});
  return list;
}

// The three values are integers although the parameter is declared Double, while valueList passes
// 1.5 and 2.5. Between them the seeds hold both kinds of number.
std::shared_ptr<ParameterVariationRange> range() {
  return ParameterVariationRange::create("R1", "r", thickness(), Value::create(0), Value::create(3),
                                         Value::create(1));
}

// Holds both a fixed value and a range, so a list containing this option nests one variation
// inside another.
std::shared_ptr<VariationOption> steel() {
  return VariationOption::create("steel", "Steel", {density(7)}, {range()}, "tok", "icon");
}

// Pairs a full option with one that has a name but empty texts and no values or variations, so
// both extremes occur in the same list.
std::shared_ptr<VariationOptionList> materials() {
  return VariationOptionList::create("L1", "Material",
                                     {steel(), VariationOption::create("Alu", "", "")}, "", "");
}

std::shared_ptr<ParameterValueSelection> valueSelection() {
  return ParameterValueSelection::create("P1", "p", density(2));
}

// The first argument joins three names with colons: L1 and Material from materials(), then steel
// from steel(). Renaming any of them there means changing it here and in the guids table in main,
// or the seeds no longer refer to one another.
std::shared_ptr<VariationOptionSelection> optionSelection() {
  return VariationOptionSelection::create("L1:Material:steel", "Steel", {density(7)},
                                          {valueSelection()});
}

// Mixes the two kinds of selection in one case, so the seed has an element of each.
std::shared_ptr<StudyCase> studyCase() {
  return StudyCase::create("C1", "StudyCase_0", {optionSelection(), valueSelection()});
}

std::shared_ptr<VariationOptionDetails> details() {
  return VariationOptionDetails::create("L1", "steel", "Steel", "Material", "");
}

std::shared_ptr<ClientModelPLMDetails> plm() {
  return ClientModelPLMDetails::create("part", "B", "3", true);
}

// Builds a diamond and not a plain tree: m1 depends on m2 and m3, and m2 depends on m3 as well.
// The bolt is thus reached by two paths, m1 to m3 and m1 to m2 to m3, from a single shared object.
std::shared_ptr<ClientModel> modelTree() {
  auto root = ClientModel::create("m1", "Assembly", "s1", "asm.x", {{"k", "v"}}, plm());
  auto part = ClientModel::create("m2", "Part", "s2", "part.x", {}, nullptr);
  auto shared = ClientModel::create("m3", "Bolt", "s3", "bolt.x", {}, nullptr);
  part->addDependency(ClientModelDependency::create(shared));
  root->addDependency(ClientModelDependency::create(part));
  root->addDependency(ClientModelDependency::create(shared));
  return root;
}

// Texts the writer escapes, in file names (the keys of "dependencies"),
// names, tags and generic fields.
std::shared_ptr<ClientModel> escapedModelTree() {
  auto root = ClientModel::create("m\"1", "Top\\", "s\n1", "a\tb.x", {{"k\u00e9", "\x01"}}, plm());
  auto part = ClientModel::create("m2", "Part \u2603", "", "quote\".x", {}, nullptr);
  // The first two texts are empty, while the file name, which becomes a key, has a backslash that
  // must be doubled in the output.
  auto shared = ClientModel::create("", "", "s3", "back\\slash.x", {}, plm());
  part->addDependency(ClientModelDependency::create(shared));
  root->addDependency(ClientModelDependency::create(part));
  root->addDependency(ClientModelDependency::create(shared));
  // The outer braces hold pairs that start with strings and so become an object; the inner four
  // values do not and become an array. That array mixes an integer, a fraction, a text with a
  // newline and a null.
  root->addGenericField("nested",
                        json{{"list", {1, 2.5, "x\ny", nullptr}}, {"empty", json::object()}});
  shared->addGenericField("", json::array());
  return root;
}

// The four numbers all differ, so two fields swapped on the way out or in would show in the text.
MachineInfo machine() {
  MachineInfo info;
  info.osInfo = "os";
  info.osKernelVersion = "k1";
  info.cpuInfo = "cpu";
  info.machineRamGb = 64;
  info.maxCpuCores = 8;
  info.maxCpuThreads = 16;
  info.gpuInfo = "gpu";
  info.gpuCudaVersion = "12";
  info.gpuRamGb = 24;
  return info;
}

std::shared_ptr<ClientConfiguration> configuration() {
  return ClientConfiguration::create(machine());
}

// The constructor takes the numbers, while patch is a text set afterwards.
ClientVersionInfo clientVersion() {
  ClientVersionInfo version("cg", "Host", "semver", 1, 2, 3, 4);
  version.patch = "p";
  return version;
}

CloudVersion cloudVersion() {
  CloudVersion version;
  version.name = "v1";
  version.docId = "doc";
  return version;
}

std::shared_ptr<GenerativeStudyBase> studyBase() {
  return GenerativeStudyBase::create("S1", "state", "Study", OV::VersionInfo(2, 5, 1, "b7"),
                                     clientVersion(), {{"k", "v"}}, {"static", "modal"},
                                     StudyUnitsSystem::SI_UNITS);
}

// Differs from studyBase where a field may be left out or take another form: the version has no
// fourth part, the state text and the map are empty, and the units are the other system.
std::shared_ptr<BrevantStudyBase> cloudStudyBase() {
  return BrevantStudyBase::create("S2", "", "Cloud", OV::VersionInfo(3, 1, 0), clientVersion(), {},
                                  {"thermal"}, StudyUnitsSystem::OV_UNITS, cloudVersion(),
                                  StudyState::Running, {"read", "write"}, "ctx");
}

// The iteration count is a text although it looks like a number, unlike threadsUsed, so the seed
// shows it in quotes.
OVTaskRunInfo runInfo() {
  OVTaskRunInfo info;
  info.gpuUsed = true;
  info.success = true;
  info.threadsUsed = 8;
  info.actualIterations = "40";
  info.duration = 12.5;
  info.message = "done";
  return info;
}

// With false the configuration is a null pointer, which gives the seeds an example without one;
// the rest stays the same in both forms.
std::shared_ptr<LocalGenerationDetails> generationDetails(bool withConfiguration) {
  return LocalGenerationDetails::create(withConfiguration ? configuration() : nullptr, runInfo(),
                                        {details()});
}

std::shared_ptr<LoadCaseResult> loadCaseResult() {
  return LoadCaseResult::create("LoadCase1", 0, {density(3)});
}

std::shared_ptr<Message> message() { return Message::create(MessageType::Warning, "careful"); }

// Reuses the identifier and name of studyCase, but has only the option selection and adds a state
// and a message.
std::shared_ptr<StudyResult> studyResult() {
  return StudyResult::create("C1", "StudyCase_0", ResultState::Succeeded, {optionSelection()},
                             {message()});
}

}  // namespace

int main(int argc, char** argv) {
  // Anything but exactly one argument ends the run with code 2 before a file is touched. A
  // relative folder is taken from the current directory.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 2;
  }
  corpusRoot = argv[1];
  using Variations = std::vector<std::shared_ptr<StudyVariation>>;
  using Selections = std::vector<std::shared_ptr<VariationSelection>>;

  // The vectors hold pointers to the base class, so an option list and a value list fit in one
  // sequence and the serialize overload for the base is chosen.
  save("stream_study_variations", "tree.json", streamed(Variations{materials(), valueList()}));
  save("stream_study_variations", "empty.json", streamed(Variations{}));
  save("stream_variation_selections", "selections.json",
       streamed(Selections{optionSelection(), valueSelection()}));
  save("stream_study_case", "case.json", streamed(studyCase()));
  // The conversion makes streamed deduce StudyCase, so a result is written through the same
  // overload as the plain case above.
  save("stream_study_case", "result.json", streamed(std::shared_ptr<StudyCase>(studyResult())));
  // The two entries leave different fields empty: the first only its last text, the second its
  // second and fourth.
  save("stream_variation_details", "details.json",
       streamed(std::vector<std::shared_ptr<VariationOptionDetails>>{
           details(), VariationOptionDetails::create("P1", "", "p", "", "Steel")}));
  save("stream_client_model", "tree.json", streamed(modelTree()));
  save("stream_client_model", "escaped.json", streamed(escapedModelTree()));
  save("stream_study_base", "study.json", streamed(studyBase()));
  save("stream_study_base", "cloud.json",
       streamed(std::shared_ptr<GenerativeStudyBase>(cloudStudyBase())));
  save("stream_local_generation_details", "details.json", streamed(generationDetails(true)));
  save("stream_local_generation_details", "no_configuration.json",
       streamed(generationDetails(false)));
  save("stream_local_generation_details_list", "list.json",
       streamed(std::vector<std::shared_ptr<LocalGenerationDetails>>{generationDetails(true),
                                                                     generationDetails(false)}));
  save("stream_loadcase_results", "results.json",
       streamed(std::vector<std::shared_ptr<LoadCaseResult>>{
           loadCaseResult(), LoadCaseResult::create("LoadCase2", 1, {})}));

  // Each name becomes a file name, and the pointers convert to the common base, so one loop can
  // write entities of unrelated classes. The vector keeps them alive until the loop is done.
  const std::vector<std::pair<const char*, std::shared_ptr<JsonSerializable>>> documents = {
      {"parameter_variation_list", valueList()},
      {"parameter_variation_range", range()},
      {"variation_option", steel()},
      {"variation_option_list", materials()},
      {"parameter_value_selection", valueSelection()},
      {"variation_option_selection", optionSelection()},
      {"study_case", studyCase()},
      {"variation_option_details", details()},
      {"client_configuration", configuration()},
      {"client_model_plm_details", plm()},
      {"client_model", modelTree()},
      {"brevant_study_base", cloudStudyBase()},
      {"generative_study_base", studyBase()},
      {"load_case_result", loadCaseResult()},
      {"local_generation_details", generationDetails(true)},
      {"message", message()},
      {"study_result", studyResult()},
  };
  for (const auto& [name, entity] : documents) {
    save("json_documents", std::string(name) + ".json", document(*entity));
  }

  // The composed-GUID target: a selection GUID on the first line.
  const std::vector<std::pair<const char*, const char*>> guids = {
      {"option.txt", "L1:Material:steel"}, {"nested_option.txt", "L2:Finish:paint"},
      {"colon_in_name.txt", "L3:a:b:c"},   {"empty_parts.txt", "::L1::Material::steel"},
      {"too_few.txt", "L1:Material"},      {"unknown.txt", "L9:None:x"},
  };
  // The text is written without a newline at its end. The seeds vary the number of colons: two in
  // L1:Material:steel, one in L1:Material, three in L3:a:b:c, and doubled ones in empty_parts.txt.
  for (const auto& [file, guid] : guids) save("composed_guid", file, guid);
  return 0;
}
