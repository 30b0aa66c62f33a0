// The plain machine and version records: the JSON they write (always with
// "genericFields") and the rules by which they are read back.
#include <gtest/gtest.h>

#include <limits>

#include <brevant/studies/ClientVersionInfo.h>
#include <brevant/studies/CloudVersion.h>
#include <brevant/studies/MachineInfo.h>
#include <brevant/studies/SearchField.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::thrown;

// Every member gets a different value, so two keys swapped in the conversion change the written
// text. The generic fields stay empty on purpose, to show that they are written all the same.
MachineInfo sampleMachine() {
  MachineInfo info;
  info.osInfo = "Linux";
  info.osKernelVersion = "6.1";
  info.cpuInfo = "x86";
  info.machineRamGb = 64;
  info.maxCpuCores = 8;
  info.maxCpuThreads = 16;
  info.gpuInfo = "RTX";
  info.gpuCudaVersion = "12.2";
  info.gpuRamGb = 24;
  return info;
}

// Six similar text members are easy to mix up; short distinct values make a swapped pair visible.
SearchField sampleSearchField() {
  SearchField field;
  field.studyGUID = "sg";
  field.studyStateGUID = "ss";
  field.studyName = "sn";
  field.modelGUID = "mg";
  field.modelStateGUID = "ms";
  field.modelName = "mn";
  return field;
}

CloudVersion sampleCloudVersion() {
  CloudVersion version;
  version.name = "n";
  version.description = "d";
  version.docId = "doc";
  version.wsId = "w";
  version.appElmId = "a";
  version.vId = "v";
  version.mId = "m";
  version.transactionId = "t";
  // One generic field is set so that tests can see whether reading keeps it or replaces it.
  version.genericFields["k"] = 1;
  return version;
}

// The comparison is made on the dumped text, whose keys are sorted by the JSON library, so the
// order of writing in the conversions has no influence here.
TEST(RecordsTest, EachRecordWritesItsMembersAndAlwaysItsGenericFields) {
  EXPECT_EQ(json(sampleMachine()).dump(),
            R"({"cpuInfo":"x86","genericFields":{},"gpuCudaVersion":"12.2","gpuInfo":"RTX",)"
            R"("gpuRamGb":24,"machineRamGb":64,"maxCpuCores":8,"maxCpuThreads":16,)"
            R"("osInfo":"Linux","osKernelVersion":"6.1"})");

  // The value constructor leaves patch and pre-release empty; they are still written.
  ClientVersionInfo version("g", "Client", "semver", 1, 2, 3, -4);
  // The four numbers reach the constructor in the order V, R, M, C, while the text lists them as
  // C, M, R, V because keys are sorted. Upper-case letters sort before lower-case ones, which puts
  // them ahead of "clientGUID". The -4 shows that negative numbers are written as they are.
  EXPECT_EQ(json(version).dump(),
            R"({"C":-4,"M":3,"R":2,"V":1,"clientGUID":"g","clientName":"Client",)"
            R"("compatibilityTags":{},"genericFields":{},"patch":"","pre_release":"","scheme":"semver"})");
  // The tags are given as b, a and come out as a, b, so the written text does not depend on the
  // order in which they were set.
  version.compatibilityTags = {{"b", "2"}, {"a", "1"}};
  version.genericFields["x"] = json::array({1, "y"});
  EXPECT_EQ(json(version).at("compatibilityTags").dump(), R"({"a":"1","b":"2"})");
  EXPECT_EQ(json(version).at("genericFields").dump(), R"({"x":[1,"y"]})");

  EXPECT_EQ(json(sampleCloudVersion()).dump(),
            R"({"appElmId":"a","description":"d","docId":"doc","genericFields":{"k":1},)"
            R"("mId":"m","name":"n","transactionId":"t","vId":"v","wsId":"w"})");

  EXPECT_EQ(json(sampleSearchField()).dump(),
            R"({"genericFields":{},"modelGUID":"mg","modelName":"mn","modelStateGUID":"ms",)"
            R"("studyGUID":"sg","studyName":"sn","studyStateGUID":"ss"})");

  // Assigning into a value replaces what it held.
  json target = {{"old", true}};
  // Calls the conversion directly, because constructing a json from the record would start from an
  // empty value and could not show that old content is dropped.
  to_json(target, SearchField());
  EXPECT_FALSE(target.contains("old"));
}

template <class Record>
void expectRoundTrip(const Record& record) {
  // Compares documents and not records, so only what is written counts. get() starts from a
  // default-built record, so a key that is written but not read back returns to its default and
  // shows up as a difference. The exact key names are checked by the writing test above.
  const json first = record;
  const Record back = first.get<Record>();
  EXPECT_EQ(json(back).dump(), first.dump());
}

TEST(RecordsTest, WritingAndReadingBackGivesAnEqualRecord) {
  MachineInfo machine = sampleMachine();
  // In such a list, pairs that begin with a text become an object, so "b" holds {"c":1.5}.
  // Together with the null this covers nested and empty generic values.
  machine.genericFields = {{"a", nullptr}, {"b", {{"c", 1.5}}}};
  // The largest and smallest 32-bit numbers, 2147483647 and -2147483648, must still be accepted;
  // the required-key test refuses the numbers one step beyond.
  machine.machineRamGb = std::numeric_limits<std::int32_t>::max();
  machine.gpuRamGb = std::numeric_limits<std::int32_t>::min();
  expectRoundTrip(machine);

  ClientVersionInfo version("g", "Client", "s", -1, -2, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
  version.patch = "p";
  version.pre_release = "beta";
  version.compatibilityTags = {{"t", "u"}};
  version.genericFields = {{"f", "g"}};
  expectRoundTrip(version);
  // Comparing documents would miss V and R being swapped both in writing and in reading, since the
  // two mistakes cancel out. Looking at the member itself does not.
  EXPECT_EQ(json(version).get<ClientVersionInfo>().V, -1);

  expectRoundTrip(sampleCloudVersion());
  SearchField field = sampleSearchField();
  field.genericFields = {{"z", 0}};
  expectRoundTrip(field);
}

// One change to one key of a valid document, together with the exact error it must cause. The flag
// is needed because a null replacement is a case of its own: a key holding null fails by its type,
// a removed key fails as not found.
struct ReadCase {
  const char* name;
  const char* key;    // the key to change in a valid document
  json replacement;   // the value put there; discarded when `erase` is set
  bool erase;
  std::string error;  // what the read raises
};

// Applies each case to a valid document of `Record` and reads it.
template <class Record>
void runReadCases(const Record& valid, const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew from the valid record for each case, so the changes do not add up and each error
    // has a single cause.
    json document = valid;
    if (c.erase) {
      document.erase(c.key);
    } else {
      document[c.key] = c.replacement;
    }
    Record target;
    EXPECT_EQ(thrown([&] { from_json(document, target); }), c.error);
  }
}

// The range cases matter because plain narrowing would go unnoticed: 2147483648 would become
// -2147483648, and the largest unsigned 64-bit number would become -1. The reader must compare
// before converting, for signed, unsigned and floating numbers alike.
TEST(RecordsTest, RequiredKeysOfMachineInfoAreCheckedInMemberOrder) {
  runReadCases(sampleMachine(), {
      {"missing first key", "osInfo", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'osInfo' not found"},
      {"missing last key", "gpuRamGb", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'gpuRamGb' not found"},
      {"text as number", "cpuInfo", 5, false,
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"number as text", "maxCpuCores", "8", false,
       "json.type_error: [json.exception.type_error.302] type must be number, but is string"},
      {"number above 32 bits", "machineRamGb", 2147483648LL, false,
       "json.out_of_range: [json.exception.out_of_range.406] number 2147483648 does not fit into int"},
      {"number below 32 bits", "maxCpuThreads", -2147483649LL, false,
       "json.out_of_range: [json.exception.out_of_range.406] number -2147483649 does not fit into int"},
      {"huge unsigned number", "gpuRamGb", std::numeric_limits<std::uint64_t>::max(), false,
       "json.out_of_range: [json.exception.out_of_range.406] number 18446744073709551615 does not "
       "fit into int"},
      {"floating number out of range", "gpuRamGb", 1e10, false,
       "json.out_of_range: [json.exception.out_of_range.406] number 10000000000.0 does not fit "
       "into int"},
      {"generic fields not an object", "genericFields", json::array({1}), false,
       "json.type_error: [json.exception.type_error.302] type must be object, but is array"},
  });
  // The lenient lookup of "genericFields" passes over an array, so the error comes from the first
  // required key, which cannot be looked up by name in an array.
  EXPECT_EQ(thrown([] { MachineInfo target; from_json(json::array(), target); }),
            "json.type_error: [json.exception.type_error.304] cannot use at() with array");
}

// A failed read does not restore the target: members before the bad key hold new values, and the
// bad one keeps its old value. After an exception the record is a mixture and should not be used
// as if it were either.
TEST(RecordsTest, ReadingStopsAtTheFirstBadKeyWithTheEarlierOnesRead) {
  json document = sampleMachine();
  document["gpuRamGb"] = "24";
  document["genericFields"] = {{"g", 1}};
  MachineInfo target;
  // The starting value differs from both the default and the document's "24", so finding -7
  // afterwards proves the member was not touched.
  target.gpuRamGb = -7;
  EXPECT_EQ(thrown([&] { from_json(document, target); }),
            "json.type_error: [json.exception.type_error.302] type must be number, but is string");
  EXPECT_EQ(target.osInfo, "Linux");
  EXPECT_EQ(target.maxCpuThreads, 16);
  EXPECT_EQ(target.gpuCudaVersion, "12.2");
  EXPECT_EQ(target.gpuRamGb, -7);
  // The generic fields are filled although a member failed, because they are read before the
  // members.
  EXPECT_EQ(json(target.genericFields).dump(), R"({"g":1})");
}

TEST(RecordsTest, RequiredKeysOfClientVersionInfoAndSearchField) {
  // Patch and pre-release are empty here but still written, so the document is valid; an empty
  // text is accepted for them where a missing key is not.
  const ClientVersionInfo version("g", "Client", "s", 1, 2, 3, 4);
  // Each tag value is checked as well as the container: {"a":1} is an object but fails on its
  // number. For the last case, 4294967296 is 2 to the power of 32, which narrowing would silently
  // turn into 0.
  runReadCases(version, {
      {"missing version number", "C", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'C' not found"},
      {"missing pre-release", "pre_release", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'pre_release' not found"},
      {"missing tags", "compatibilityTags", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'compatibilityTags' not found"},
      {"tag that is not a text", "compatibilityTags", {{"a", 1}}, false,
       "json.type_error: [json.exception.type_error.302] type must be string, but is number"},
      {"tags as array", "compatibilityTags", json::array(), false,
       "json.type_error: [json.exception.type_error.302] type must be object, but is array"},
      {"version above 32 bits", "V", 4294967296LL, false,
       "json.out_of_range: [json.exception.out_of_range.406] number 4294967296 does not fit into int"},
  });
  runReadCases(sampleSearchField(), {
      {"missing model name", "modelName", nullptr, true,
       "json.out_of_range: [json.exception.out_of_range.403] key 'modelName' not found"},
      {"study GUID as null", "studyGUID", nullptr, false,
       "json.type_error: [json.exception.type_error.302] type must be string, but is null"},
  });
}

// The same target is read into repeatedly, which makes the rule visible: an absent key leaves the
// earlier fields alone, while a present one replaces them as a whole. After {"new":2} the entry
// "kept" is gone, so nothing is merged.
TEST(RecordsTest, GenericFieldsAreReplacedWhenPresentAndKeptWhenAbsent) {
  SearchField target;
  target.genericFields = {{"kept", 1}};
  json document = sampleSearchField();
  document.erase("genericFields");
  from_json(document, target);
  EXPECT_EQ(json(target.genericFields).dump(), R"({"kept":1})");

  document["genericFields"] = {{"new", 2}};
  from_json(document, target);
  EXPECT_EQ(json(target.genericFields).dump(), R"({"new":2})");

  // A bad "genericFields" fails before any other key is read.
  document["genericFields"] = nullptr;
  document.erase("studyGUID");
  EXPECT_EQ(thrown([&] { from_json(document, target); }),
            "json.type_error: [json.exception.type_error.302] type must be object, but is null");
}

// Unlike the other records, this one treats a text of the wrong type as absent: the 5 for "docId"
// and the null for "wsId" leave "doc" and "w" in place. Reading into a used record thus mixes old
// and new values, so a caller who wants only the document's values must start from a fresh one.
TEST(RecordsTest, CloudVersionTakesOnlyTheTextsItFinds) {
  CloudVersion target = sampleCloudVersion();
  from_json(json::parse(R"({"name":"new","docId":5,"wsId":null})"), target);
  EXPECT_EQ(target.name, "new");
  EXPECT_EQ(target.docId, "doc");
  EXPECT_EQ(target.wsId, "w");
  EXPECT_EQ(target.transactionId, "t");
  EXPECT_EQ(json(target.genericFields).dump(), R"({"k":1})");

  // Not even a document that is not an object makes it fail.
  from_json(json(5), target);
  EXPECT_EQ(target.name, "new");
  // The generic fields are the exception to this leniency: when the key is present, it must hold
  // an object.
  EXPECT_EQ(thrown([&] { from_json(json::parse(R"({"genericFields":[]})"), target); }),
            "json.type_error: [json.exception.type_error.302] type must be object, but is array");
}

}  // namespace
}  // namespace Brevant
