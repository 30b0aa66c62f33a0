// Hostile documents for the result readers: every key missing or of each JSON kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brevant/results/LoadCaseResult.h>
#include <brevant/results/LocalGenerationDetails.h>
#include <brevant/results/Message.h>
#include <brevant/results/StudyResult.h>

#include "support/HostileDocuments.h"
#include "support/LogCapture.h"

namespace Brevant {
namespace {

using Testing::ClassDocument;
using Testing::KeyKind;

// Must be a std::string: the documents below are built with + around it, and a raw literal plus a
// char pointer would not compile. The same text serves as the single element of parameterValues in
// the LoadCaseResult row and as the parameterValue of the selection in the StudyResult row, so an
// edit here changes both.
const std::string kParameterValue =
    R"({"_s11n_class_":"ParameterValue","name":"D","path":[],"type":"I","units":"",)"
    R"("value":{"_s11n_class_":"Value","orvaneType":"","primVal":3,"type":"I"}})";
// The one element of "messages" in the StudyResult document. Its type must be a kind name that the
// reader knows, since a name it lacks is silently read as Info.
const std::string kMessage = R"({"_s11n_class_":"Message","text":"careful","type":"Warning"})";

// Pairs a read function with a complete document and the JSON pointers of the keys to check, then
// hands the whole row to the shared helper. A key that is not listed gets no check of its own, so
// a new key in a reader also needs a line in its row.
TEST(HostileResultInputTest, EveryKeyMissingOrOfEachKind) {
  // Has to be a named local: it then lives until the test returns and spans the reads made by the
  // loop, while an unnamed temporary would end with this statement.
  Testing::LogLevelOff off;
  // Paths may reach into nested objects: "/ovTaskRunInfo/gpuUsed" names a key inside the run
  // record, which is listed both as a whole and key by key. The inside of clientConfiguration is
  // not listed, only the object itself. The lambdas are needed to pick the overload of create that
  // takes a document.
  const std::vector<ClassDocument> classes = {
      {"LoadCaseResult",
       [](const json& d) { return LoadCaseResult::create(d); },
       R"({"_s11n_class_":"LoadCaseResult","genericFields":{},"index":0,"name":"LoadCase1",)"
       R"("parameterValues":[)" +
           kParameterValue + "]}",
       {{"/genericFields", KeyKind::GenericFields},
        {"/name", KeyKind::Text},
        {"/index", KeyKind::Integer},
        {"/parameterValues", KeyKind::Entities}}},
      {"LocalGenerationDetails",
       [](const json& d) { return LocalGenerationDetails::create(d); },
       R"({"_s11n_class_":"LocalGenerationDetails","clientConfiguration":{)"
       R"("_s11n_class_":"ClientConfiguration","machineInfo":{"cpuInfo":"cpu",)"
       R"("genericFields":{},"gpuCudaVersion":"12","gpuInfo":"gpu","gpuRamGb":24,)"
       R"("machineRamGb":64,"maxCpuCores":8,"maxCpuThreads":16,"osInfo":"os",)"
       R"("osKernelVersion":"k1"}},"genericFields":{},"ovTaskRunInfo":{"actualIterations":"40",)"
       R"("duration":12.5,"genericFields":{},"gpuUsed":true,"message":"done","success":true,)"
       R"("threadsUsed":8},"variationDetails":[{"_s11n_class_":"VariationOptionDetails",)"
       R"("guid":"L1","id":"steel","name":"Steel","nodeType":"Material","parentNode":""}]})",
       {{"/genericFields", KeyKind::GenericFields},
        {"/clientConfiguration", KeyKind::Entity},
        {"/ovTaskRunInfo", KeyKind::Record, "gpuUsed"},
        {"/ovTaskRunInfo/genericFields", KeyKind::GenericFields},
        {"/ovTaskRunInfo/gpuUsed", KeyKind::Flag},
        {"/ovTaskRunInfo/success", KeyKind::Flag},
        {"/ovTaskRunInfo/threadsUsed", KeyKind::Integer},
        {"/ovTaskRunInfo/actualIterations", KeyKind::Text},
        {"/ovTaskRunInfo/duration", KeyKind::Number},
        {"/ovTaskRunInfo/message", KeyKind::Text},
        {"/variationDetails", KeyKind::Entities}}},
      {"Message",
       [](const json& d) { return Message::create(d); },
       R"({"_s11n_class_":"Message","genericFields":{"f":[1]},"text":"careful","type":"Warning"})",
       {{"/genericFields", KeyKind::GenericFields},
        {"/type", KeyKind::EnumText},
        {"/text", KeyKind::Text}}},
      {"StudyResult",
       [](const json& d) { return StudyResult::create(d); },
       R"({"_s11n_class_":"StudyResult","genericFields":{},"guid":"C1","messages":[)" + kMessage +
           R"(],"name":"StudyCase_0","selections":[{"_s11n_class_":"ParameterValueSelection",)"
           R"("guid":"P","name":"p","parameterValue":)" +
           kParameterValue + R"(}],"state":"Succeeded"})",
       {{"/name", KeyKind::Text},
        {"/guid", KeyKind::Text},
        {"/genericFields", KeyKind::GenericFields},
        {"/selections", KeyKind::Entities},
        {"/state", KeyKind::EnumText},
        {"/messages", KeyKind::Entities}}},
  };
  // The row carries the reader with it, so the helper can treat the four classes alike without
  // knowing their types.
  for (const ClassDocument& cls : classes) Testing::expectEveryKeyChecked(cls);
}

}  // namespace
}  // namespace Brevant
