// Local generation details and the run record: their documents, reading
// back, empty configurations and entries, and the record's reading rules.
#include <gtest/gtest.h>

#include <brevant/results/impl/LocalGenerationDetails.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::thrown;
using Testing::written;

// Fields other than genericFields get a value different from their default, so one that is not
// written or not read shows up. The values must stay in step with kRunInfoDocument.
OVTaskRunInfo runInfo() {
  OVTaskRunInfo info;
  info.gpuUsed = true;
  info.success = true;
  info.threadsUsed = 8;
  // Iterations are text, not a number; a numeric 120 in a document is refused by the reader.
  info.actualIterations = "120";
  info.duration = 12.5;
  info.message = "ok";
  return info;
}

// Used in both directions: as the expected output for runInfo() and as the valid document that the
// reading tests alter one key at a time.
constexpr const char* kRunInfoDocument =
    R"({"actualIterations":"120","duration":12.5,"genericFields":{},"gpuUsed":true,)"
    R"("message":"ok","success":true,"threadsUsed":8})";

// Sets just two machine fields, so the expected document also shows what unset ones write: "" for
// text and 0 for numbers.
std::shared_ptr<ClientConfiguration> configuration() {
  MachineInfo machine;
  machine.osInfo = "Linux";
  machine.maxCpuCores = 4;
  return ClientConfiguration::create(machine);
}

// Inside machineInfo the empty genericFields object is written, but the ClientConfiguration around
// it leaves its own out. The two levels follow different rules.
constexpr const char* kConfigurationDocument =
    R"({"_s11n_class_":"ClientConfiguration","machineInfo":{"cpuInfo":"","genericFields":{},)"
    R"("gpuCudaVersion":"","gpuInfo":"","gpuRamGb":0,"machineRamGb":0,"maxCpuCores":4,)"
    R"("maxCpuThreads":0,"osInfo":"Linux","osKernelVersion":""}})";

// Corresponds to create("list", "opt", "Option", "Shapes", ""): the arguments run guid, id, name,
// nodeType, parentNode, and the empty parent is still written.
constexpr const char* kDetailsDocument =
    R"({"_s11n_class_":"VariationOptionDetails","guid":"list","id":"opt","name":"Option",)"
    R"("nodeType":"Shapes","parentNode":""})";

// The run record is a plain struct with free to_json and from_json functions and no class name in
// its document. Unlike the result classes, it writes genericFields even when empty.
TEST(OVTaskRunInfoTest, WritesEveryKeyAndGenericFieldsAlways) {
  json document;
  to_json(document, runInfo());
  EXPECT_EQ(document.dump(), kRunInfoDocument);
  OVTaskRunInfo plain;
  plain.genericFields["a"] = 1;
  // Writes into the document that still holds the first record. The expected text has no trace of
  // it, so to_json has to set each key again.
  to_json(document, plain);
  EXPECT_EQ(document.dump(),
            R"({"actualIterations":"","duration":0.0,"genericFields":{"a":1},"gpuUsed":false,)"
            R"("message":"","success":false,"threadsUsed":0})");
}

TEST(OVTaskRunInfoTest, ReadingRules) {
  struct Case {
    const char* name;
    const char* replacement;  // key and value put into a valid document
    std::string outcome;      // threadsUsed/duration read, or the error
  };
  const std::vector<Case> cases = {
      {"as written", "", "8 12.5"},
      {"integer duration", R"("duration":12)", "8 12.000000"},
      {"fractional thread count", R"("threadsUsed":4.7)", "4 12.5"},
      {"numeric flag", R"("gpuUsed":1)",
       "json.type_error: [json.exception.type_error.302] type must be boolean, but is number"},
      {"boolean duration", R"("duration":true)",
       "json.type_error: [json.exception.type_error.302] type must be number, but is boolean"},
      {"thread count beyond 32 bits", R"("threadsUsed":4294967296)",
       "json.out_of_range: [json.exception.out_of_range.406] number 4294967296 does not fit into "
       "int"},
      {"numeric iterations", R"("actualIterations":120)",
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"generic fields not an object", R"("genericFields":[])",
       "json.type_error: [json.exception.type_error.302] type must be object, but is array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json document = json::parse(kRunInfoDocument);
    // Overwrites the named key and leaves the rest valid, so an error can only stem from that one
    // key. The first row has no replacement and reads the document untouched.
    if (*c.replacement != '\0')
      document.update(json::parse(std::string("{") + c.replacement + "}"));
    OVTaskRunInfo info;
    const std::string error = thrown([&] { from_json(document, info); });
    // std::to_string prints six decimals, so the common 12.5 is shortened by hand; an integer
    // duration of 12 shows as 12.000000.
    std::string duration = info.duration == 12.5 ? "12.5" : std::to_string(info.duration);
    EXPECT_EQ(error == "none" ? std::to_string(info.threadsUsed) + " " + duration : error,
              c.outcome);
  }
}

// Reading fills the caller's record in place, so an exception leaves it half updated. Callers must
// not take the record as unchanged after a failure.
TEST(OVTaskRunInfoTest, AFailureKeepsTheKeysReadBeforeIt) {
  json document = json::parse(kRunInfoDocument);
  document.erase("success");
  // Replaces the empty object so that the field read before the failure can be told from a
  // default.
  document["genericFields"] = {{"k", "v"}};
  OVTaskRunInfo info;
  EXPECT_EQ(thrown([&] { from_json(document, info); }),
            "json.out_of_range: [json.exception.out_of_range.403] key 'success' not found");
  EXPECT_TRUE(info.gpuUsed);
  EXPECT_EQ(info.genericFields.at("k"), "v");
  // The document holds 8, but threadsUsed is read after success, so the default stays. gpuUsed and
  // genericFields come before it and have already been stored.
  EXPECT_EQ(info.threadsUsed, 0);
}

// The outer object has no genericFields until one is added, while the run record nested in it
// carries its own empty one from the start.
TEST(LocalGenerationDetailsTest, WritesConfigurationRunRecordAndDetails) {
  const auto details = LocalGenerationDetails::create(
      configuration(), runInfo(),
      {VariationOptionDetails::create("list", "opt", "Option", "Shapes", "")});
  EXPECT_EQ(written(*details).dump(),
            std::string(R"({"_s11n_class_":"LocalGenerationDetails","clientConfiguration":)") +
                kConfigurationDocument + R"(,"ovTaskRunInfo":)" + kRunInfoDocument +
                R"(,"variationDetails":[)" + kDetailsDocument + "]}");
  details->addGenericField("g", 2);
  EXPECT_EQ(written(*details).at("genericFields").dump(), R"({"g":2})");
}

// Equality here means equal documents: the classes are compared by what they write, and the
// pointers differ.
TEST(LocalGenerationDetailsTest, ReadsBackEqualObjectsInOrder) {
  const auto config = configuration();
  // The second entry leaves id and nodeType empty and names a parent, so swapped entries or a lost
  // empty text would change the document.
  const auto original = LocalGenerationDetails::create(
      config, runInfo(),
      {VariationOptionDetails::create("list", "opt", "Option", "Shapes", ""),
       VariationOptionDetails::create("p-guid", "", "Thickness", "", "Option")});
  const json document = written(*original);
  const auto read =
      std::dynamic_pointer_cast<LocalGenerationDetails>(JsonSerializable::fromJSON(document));
  // These assertions end the test before the pointers are used below; an expectation would carry
  // on and dereference null.
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->getClientConfiguration(), nullptr);
  // Reading builds a new configuration and does not find or share the one that was written.
  EXPECT_NE(read->getClientConfiguration(), config);
  EXPECT_EQ(written(*read->getClientConfiguration()), written(*config));
  // The record is no class with a document of its own, so it is written by its free function
  // rather than by the helper used for the objects.
  json run;
  to_json(run, read->getOVTaskRunInfo());
  EXPECT_EQ(run.dump(), kRunInfoDocument);
  ASSERT_EQ(read->getVariationOptionDetails().size(), 2u);
  EXPECT_EQ(read->getVariationOptionDetails()[1]->getParentNode(), "Option");
  // Covers what is not checked singly above, such as the remaining texts of both entries.
  EXPECT_EQ(written(*read), document);
}

TEST(LocalGenerationDetailsTest, EmptyConfigurationAndEntries) {
  // The list is kept as given; an empty configuration or entry has nothing
  // to write: null and left out, so the document reads back.
  const auto details = LocalGenerationDetails::create(
      nullptr, OVTaskRunInfo(),
      {nullptr, VariationOptionDetails::create("list", "opt", "Option", "Shapes", "")});
  EXPECT_EQ(details->getVariationOptionDetails().size(), 2u);
  EXPECT_EQ(details->getVariationOptionDetails()[0], nullptr);
  // Unlike an empty list entry, an empty configuration cannot simply be dropped: the reader
  // requires the key, so null stands in for it.
  const json document = written(*details);
  EXPECT_TRUE(document.at("clientConfiguration").is_null());
  EXPECT_EQ(document.at("variationDetails").size(), 1u);
  // The round trip is not exact for the list: two entries become one, and "opt" moves from
  // position 1 to position 0.
  const auto read = LocalGenerationDetails::create(document);
  EXPECT_EQ(read->getClientConfiguration(), nullptr);
  EXPECT_EQ(read->getVariationOptionDetails().size(), 1u);
}

// An object of a class other than the one expected is no error. It reads as null, both for the
// single configuration and inside the list, where the null holds the position of the element.
TEST(LocalGenerationDetailsTest, ElementsOfAnotherClassReadAsEmpty) {
  json document = written(*LocalGenerationDetails::create(configuration(), runInfo(), {}));
  document["clientConfiguration"] =
      json::parse(R"({"_s11n_class_":"Message","text":"t","type":"Info"})");
  document["variationDetails"] =
      json::parse(std::string(R"([{"_s11n_class_":"Message","text":"t","type":"Info"},)") +
                  kDetailsDocument + "]");
  const auto read = LocalGenerationDetails::create(document);
  EXPECT_EQ(read->getClientConfiguration(), nullptr);
  // Two entries, against the single one left after writing a list with a null: dropping happens
  // when writing, not when reading.
  ASSERT_EQ(read->getVariationOptionDetails().size(), 2u);
  EXPECT_EQ(read->getVariationOptionDetails()[0], nullptr);
  EXPECT_EQ(read->getVariationOptionDetails()[1]->getId(), "opt");
}

// Starts from one document known to be complete and damages a single spot per case.
TEST(LocalGenerationDetailsTest, ReadingFailures) {
  const json valid = written(*LocalGenerationDetails::create(configuration(), runInfo(), {}));
  struct Case {
    const char* name;
    // A function rather than replacement text, since some cases remove a key or reach into a
    // nested object.
    std::function<void(json&)> change;
    std::string error;
  };
  // The layer at which a read fails decides the error. Problems met by this class itself, its run
  // record included, surface as plain JSON errors. The configuration is read through the registry,
  // so a missing machineInfo arrives as exception 13 with the class name put in front of the JSON
  // text.
  const std::vector<Case> cases = {
      {"no configuration", [](json& d) { d.erase("clientConfiguration"); },
       "json.out_of_range: [json.exception.out_of_range.403] key 'clientConfiguration' not found"},
      {"configuration without a class", [](json& d) { d["clientConfiguration"] = json::object(); },
       "Exception 13: Missing _s11n_class_field_ field"},
      {"configuration failing its own read",
       [](json& d) { d["clientConfiguration"].erase("machineInfo"); },
       "Exception 13: For Class: ClientConfiguration Error: [json.exception.out_of_range.403] key "
       "'machineInfo' not found"},
      {"run record with a numeric flag", [](json& d) { d["ovTaskRunInfo"]["success"] = 0; },
       "json.type_error: [json.exception.type_error.302] type must be boolean, but is number"},
      {"details not an array", [](json& d) { d["variationDetails"] = 1; },
       "json.type_error: [json.exception.type_error.302] type must be array, but is number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own copy; otherwise the key erased by the first one would still be
    // missing in those that follow.
    json document = valid;
    c.change(document);
    EXPECT_EQ(thrown([&] { LocalGenerationDetails::create(document); }), c.error);
  }
}

}  // namespace
}  // namespace Brevant
