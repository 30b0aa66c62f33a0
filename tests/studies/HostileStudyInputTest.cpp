// Hostile documents for the client-model, configuration and study readers:
// "dependencies" nested far deeper than the stack allows, and every key
// missing or of each JSON kind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <brevant/studies/BrevantStudyBase.h>
#include <brevant/studies/ClientConfiguration.h>
#include <brevant/studies/ClientModel.h>
#include <brevant/studies/ClientModelPLMDetails.h>
#include <brevant/studies/GenerativeStudyBase.h>
#include <brevant/studies/Streams.h>

#include "support/HostileDocuments.h"
#include "support/LogCapture.h"

namespace Brevant {
namespace {

using Testing::ClassDocument;
using Testing::Key;
using Testing::KeyKind;
using Testing::thrown;

// Far above the 512 levels the expected refusal names. Each of these levels opens two JSON
// objects, so the text gains 200000 nested objects.
constexpr int kHostileDepth = 100000;

// Gives the members without enclosing braces, so a caller can append more after a comma of its
// own. `names` is pasted in as raw JSON and must already be an array text such as `["m1"]`; `file`
// lands between quotes unescaped and serves as both filename and GUID.
std::string modelKeys(const std::string& file, const std::string& names) {
  return R"("_s11n_class_":"ClientModel","compatibilityTags":{},"dependencyNames":)" + names +
         R"(,"filename":")" + file + R"(","guid":")" + file + R"(","name":"n","stateGUID":"s")";
}

/// m0 names m1, its one dependency; m1's own "dependencies" nest `depth`
/// levels deeper, with only the key that nests below it: the full document
/// holds every model at its first level, so nothing reads deeper.
std::string nestedDependencies(int depth) {
  // Stops right after m1's "dependencies" colon with three objects open, so whatever is appended
  // next must be exactly one JSON value.
  std::string text = "{" + modelKeys("m0", R"(["m1"])") + R"(,"dependencies":{"m1":{)" +
                     modelKeys("m1", "[]") + R"(,"dependencies":)";
  // Each pass opens two objects and again ends where a value is due; the "{}" fills the last gap
  // and the second loop closes two braces per pass. A depth of 1 gives {"dependencies":{"m":{}}},
  // and 0 gives just {}.
  for (int i = 0; i < depth; ++i) text += R"({"dependencies":{"m":)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "}}";
  // Closes m1, the outer "dependencies" object and the document, in that order.
  return text + "}}}";
}

// Three ways in are tried: the class registry, the stream reader and the class's own `create`.
// Each must end in an ordinary exception with an exact text, since recursing through the document
// would exhaust the stack and end the whole test run.
TEST(HostileStudyInputTest, DeeplyNestedDependenciesAreRefusedByEveryReader) {
  Testing::LogLevelOff off;
  const std::string text = nestedDependencies(kHostileDepth);
  // The parser tracks open objects on the heap instead of recursing, so parsing succeeds at this
  // depth and the refusal has to come from the readers.
  const json deep = json::parse(text);
  const std::string tooDeep =
      "[json.exception.out_of_range.408] value nested deeper than 512 levels";
  // The "For Class" part appears once, so the refusal must come at the outermost model; an error
  // passed up through nested models would be wrapped again at each level.
  EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(deep); }),
            "Exception 13: For Class: ClientModel Error: " + tooDeep);
  // Starts from the text rather than the parsed document, because this reader does its own
  // parsing; the outcome must match the registry's word for word.
  EXPECT_EQ(thrown([&] {
              std::shared_ptr<ClientModel> model;
              std::istringstream in(text);
              Impl::deserialize(in, model);
            }),
            "Exception 13: For Class: ClientModel Error: " + tooDeep);

  // The class's own reader bounds the whole document, as the registry does.
  EXPECT_EQ(thrown([&] { ClientModel::create(deep); }), "json.out_of_range: " + tooDeep);
}

// Every key listed below is removed once and then replaced by ten sample values, with the rest of
// the document left valid. That way an error can only stem from the changed key, and its expected
// text follows from the key's kind.
TEST(HostileStudyInputTest, EveryKeyMissingOrOfEachKind) {
  Testing::LogLevelOff off;
  // A complete object, unlike `setUp` below, which holds bare members so that each study document
  // can put its class name in front and its own keys behind.
  const std::string machine =
      R"({"cpuInfo":"cpu","genericFields":{},"gpuCudaVersion":"12","gpuInfo":"gpu",)"
      R"("gpuRamGb":24,"machineRamGb":64,"maxCpuCores":8,"maxCpuThreads":16,"osInfo":"os",)"
      R"("osKernelVersion":"k1"})";
  const std::string setUp =
      R"("analysisTypes":["static"],"clientVersionInfo":{"C":4,"M":3,"R":2,"V":1,)"
      R"("clientGUID":"cg","clientName":"Host","compatibilityTags":{},"genericFields":{},)"
      R"("patch":"p","pre_release":"","scheme":"semver"},"compatibilityTags":{"k":"v"},)"
      R"("genericFields":{},"guid":"S","name":"Study","ovVersionInfo":{"build":"b7","major":2,)"
      R"("minor":5,"patch":1},"stateGUID":"state","unitSystem":"SI_UNITS")";
  // The third field of a Record is the key its reader asks for first: with {} or {"a":1} at
  // /ovVersionInfo the error must name 'major', so reordering the reads breaks the test. The
  // number kinds differ too: -7 at /ovVersionInfo/major is out of range, while
  // /clientVersionInfo/V takes -7, 2.5 and true.
  const std::vector<Key> studyKeys = {
      {"/name", KeyKind::Text},
      {"/guid", KeyKind::Text},
      {"/genericFields", KeyKind::GenericFields},
      {"/ovVersionInfo", KeyKind::Record, "major"},
      {"/ovVersionInfo/major", KeyKind::VersionNumber},
      {"/ovVersionInfo/minor", KeyKind::VersionNumber},
      {"/ovVersionInfo/patch", KeyKind::VersionNumber},
      {"/ovVersionInfo/build", KeyKind::Text},
      {"/clientVersionInfo", KeyKind::Record, "clientGUID"},
      {"/clientVersionInfo/genericFields", KeyKind::GenericFields},
      {"/clientVersionInfo/clientGUID", KeyKind::Text},
      {"/clientVersionInfo/clientName", KeyKind::Text},
      {"/clientVersionInfo/scheme", KeyKind::Text},
      {"/clientVersionInfo/V", KeyKind::Integer},
      {"/clientVersionInfo/R", KeyKind::Integer},
      {"/clientVersionInfo/M", KeyKind::Integer},
      {"/clientVersionInfo/C", KeyKind::Integer},
      {"/clientVersionInfo/patch", KeyKind::Text},
      {"/clientVersionInfo/pre_release", KeyKind::Text},
      {"/clientVersionInfo/compatibilityTags", KeyKind::TextMap},
      {"/compatibilityTags", KeyKind::TextMap},
      {"/stateGUID", KeyKind::OptionalText},
      {"/analysisTypes", KeyKind::Texts},
      {"/unitSystem", KeyKind::EnumText},
  };
  // A copy, because `studyKeys` itself is still used unextended for GenerativeStudyBase.
  std::vector<Key> cloudKeys = studyKeys;
  // /versionInfo accepts any JSON kind, even 7, yet leaving it out raises a missing-key error.
  // Inside it, only genericFields is strict: it may be absent, but a non-object there is refused.
  const std::vector<Key> cloudOnly = {
      {"/versionInfo", KeyKind::LenientRecord},
      {"/versionInfo/genericFields", KeyKind::GenericFields},
      {"/versionInfo/name", KeyKind::OptionalText},
      {"/versionInfo/description", KeyKind::OptionalText},
      {"/versionInfo/docId", KeyKind::OptionalText},
      {"/versionInfo/wsId", KeyKind::OptionalText},
      {"/versionInfo/appElmId", KeyKind::OptionalText},
      {"/versionInfo/vId", KeyKind::OptionalText},
      {"/versionInfo/mId", KeyKind::OptionalText},
      {"/versionInfo/transactionId", KeyKind::OptionalText},
      {"/contextInfo", KeyKind::Text},
      {"/permissions", KeyKind::Texts},
      // Any text: one the conversion does not know gives `Created`.
      {"/state", KeyKind::Text},
  };
  cloudKeys.insert(cloudKeys.end(), cloudOnly.begin(), cloudOnly.end());

  // The name must equal the document's "_s11n_class_" value, as it goes into the error text
  // expected from the registry. Each pointer must exist in its document, or the check stops at
  // that key. Two kinds are easily misread: plmDetails may be missing but not null, and
  // "dependencies" reads as null, [] or {}, while [1] and {"a":1} fail on the number inside.
  const std::vector<ClassDocument> classes = {
      {"ClientConfiguration",
       [](const json& d) { return ClientConfiguration::create(d); },
       R"({"_s11n_class_":"ClientConfiguration","genericFields":{},"machineInfo":)" + machine + "}",
       {{"/genericFields", KeyKind::GenericFields},
        {"/machineInfo", KeyKind::Record, "osInfo"},
        {"/machineInfo/genericFields", KeyKind::GenericFields},
        {"/machineInfo/osInfo", KeyKind::Text},
        {"/machineInfo/osKernelVersion", KeyKind::Text},
        {"/machineInfo/cpuInfo", KeyKind::Text},
        {"/machineInfo/machineRamGb", KeyKind::Integer},
        {"/machineInfo/maxCpuCores", KeyKind::Integer},
        {"/machineInfo/maxCpuThreads", KeyKind::Integer},
        {"/machineInfo/gpuInfo", KeyKind::Text},
        {"/machineInfo/gpuCudaVersion", KeyKind::Text},
        {"/machineInfo/gpuRamGb", KeyKind::Integer}}},
      {"ClientModelPLMDetails",
       [](const json& d) { return ClientModelPLMDetails::create(d); },
       R"({"_s11n_class_":"ClientModelPLMDetails","iterationId":"3","modifiedLocally":true,)"
       R"("name":"part","revisionId":"B"})",
       {{"/name", KeyKind::Text},
        {"/revisionId", KeyKind::Text},
        {"/iterationId", KeyKind::Text},
        {"/modifiedLocally", KeyKind::Flag}}},
      // The entry is named by no model: whatever "dependencies" holds, no
      // name goes unresolved.
      {"ClientModel",
       [](const json& d) { return ClientModel::create(d); },
       R"({"_s11n_class_":"ClientModel","compatibilityTags":{"k":"v"},"dependencies":{"p":{)" +
           modelKeys("p", "[]") +
           R"(}},"dependencyNames":[],"filename":"a","genericFields":{},"guid":"m","name":"A",)"
           R"("plmDetails":{"_s11n_class_":"ClientModelPLMDetails","iterationId":"3",)"
           R"("modifiedLocally":false,"name":"part","revisionId":"B"},"stateGUID":"s"})",
       {{"/name", KeyKind::Text},
        {"/guid", KeyKind::Text},
        {"/genericFields", KeyKind::GenericFields},
        {"/filename", KeyKind::Text},
        {"/stateGUID", KeyKind::Text},
        {"/dependencyNames", KeyKind::Texts},
        {"/plmDetails", KeyKind::PresentEntity},
        {"/compatibilityTags", KeyKind::TextMap},
        {"/dependencies", KeyKind::Models},
        {"/dependencies/p/guid", KeyKind::Text},
        {"/dependencies/p/stateGUID", KeyKind::Text},
        {"/dependencies/p/dependencyNames", KeyKind::Texts}}},
      {"GenerativeStudyBase", [](const json& d) { return GenerativeStudyBase::create(d); },
       R"({"_s11n_class_":"GenerativeStudyBase",)" + setUp + "}", studyKeys},
      {"BrevantStudyBase", [](const json& d) { return BrevantStudyBase::create(d); },
       R"({"_s11n_class_":"BrevantStudyBase",)" + setUp +
           R"(,"contextInfo":"ctx","permissions":["read"],"state":"FINISHED","versionInfo":{)"
           R"("appElmId":"","description":"","docId":"doc","genericFields":{},"mId":"",)"
           R"("name":"v1","transactionId":"","vId":"","wsId":""}})",
       cloudKeys},
  };
  // A failed assertion in the helper ends only that class's check, so the remaining classes still
  // run; the trace names the class, key and sample at fault.
  for (const ClassDocument& cls : classes) Testing::expectEveryKeyChecked(cls);
}

}  // namespace
}  // namespace Brevant
