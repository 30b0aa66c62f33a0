// The client configuration entity: its document, its generic fields, and how
// it is read directly and through the class registry.
#include <gtest/gtest.h>

#include <brevant/studies/impl/ClientConfiguration.h>

#include "studies/ModelFixtures.h"

namespace Brevant {
namespace {

using Testing::thrown;
using Testing::written;

// Compares the JSON text of client configurations with exact strings, so key order and number
// format are part of what is tested. One filled-in machine record feeds the cases and one literal
// holds its expected text, so the two have to change together. The cases go from writing to
// reading back, then to the error texts of the two reading routes, and end with copies and moves.
MachineInfo machine() {
  MachineInfo info;
  info.osInfo = "Linux";
  info.cpuInfo = "x86";
  info.machineRamGb = 32;
  info.maxCpuCores = 4;
  info.maxCpuThreads = 8;
  info.gpuRamGb = 6;
  return info;
}

// The three texts that machine() leaves unset are expected as empty strings rather than left out,
// and the keys stand in alphabetical order.
constexpr const char* kMachineDocument =
    R"({"cpuInfo":"x86","genericFields":{},"gpuCudaVersion":"","gpuInfo":"","gpuRamGb":6,)"
    R"("machineRamGb":32,"maxCpuCores":4,"maxCpuThreads":8,"osInfo":"Linux","osKernelVersion":""})";

TEST(ClientConfigurationTest, WritesItsMachineAndGenericFieldsOnlyWhenThereAreAny) {
  const auto configuration = ClientConfiguration::create(machine());
  EXPECT_EQ(written(*configuration).dump(),
            std::string(R"({"_s11n_class_":"ClientConfiguration","machineInfo":)") +
                kMachineDocument + "}");

  configuration->addGenericField("a", 1);
  EXPECT_EQ(written(*configuration).dump(),
            std::string(R"({"_s11n_class_":"ClientConfiguration","genericFields":{"a":1},)") +
                R"("machineInfo":)" + kMachineDocument + "}");

  // The first removal takes "a" out and leaves an empty object in the document. The second finds
  // nothing to remove, and with that the key itself disappears.
  configuration->removeGenericField("a");
  EXPECT_EQ(written(*configuration).at("genericFields").dump(), "{}");
  configuration->removeGenericField("a");
  EXPECT_FALSE(written(*configuration).contains("genericFields"));
}

TEST(ClientConfigurationTest, ReadsBackThroughTheRegistryWithItsGenericFields) {
  const auto original = ClientConfiguration::create(machine());
  original->addGenericField("b", "x");
  original->addGenericField("a", json::array({1}));
  const json document = written(*original);

  // A null result of the cast means that the registry built some other class; the assertion then
  // stops the test before the pointer is used.
  const auto read = std::dynamic_pointer_cast<Impl::ClientConfiguration>(
      JsonSerializable::fromJSON(document));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(written(*read).dump(), document.dump());
  EXPECT_FALSE(read->isFieldRemoved());
  EXPECT_EQ(read->getMachineInfo().maxCpuThreads, 8);
}

TEST(ClientConfigurationTest, ReadingFailuresDirectlyAndThroughTheRegistry) {
  struct Case {
    const char* name;
    const char* document;
    std::string direct;
    std::string throughRegistry;
  };
  // Both routes meet the same JSON library error: the direct one lets it through, the registry one
  // rewords it with the class name. The second document lacks its machine as well, yet the error
  // is about the number 5, which pins the reading order. In the third, 1e12 exceeds the largest
  // 32-bit int, 2147483647.
  const std::vector<Case> cases = {
      {"missing machine", R"({"_s11n_class_":"ClientConfiguration"})",
       "json.out_of_range: [json.exception.out_of_range.403] key 'machineInfo' not found",
       "Exception 13: For Class: ClientConfiguration Error: [json.exception.out_of_range.403] key "
       "'machineInfo' not found"},
      {"generic fields read first", R"({"_s11n_class_":"ClientConfiguration","genericFields":5})",
       "json.type_error: [json.exception.type_error.302] type must be object, but is number",
       "Exception 13: For Class: ClientConfiguration Error: [json.exception.type_error.302] type "
       "must be object, but is number"},
      {"machine memory out of range",
       R"({"_s11n_class_":"ClientConfiguration","machineInfo":{"osInfo":"","osKernelVersion":"",)"
       R"("cpuInfo":"","machineRamGb":1e12}})",
       "json.out_of_range: [json.exception.out_of_range.406] number 1000000000000.0 does not fit "
       "into int",
       "Exception 13: For Class: ClientConfiguration Error: [json.exception.out_of_range.406] "
       "number 1000000000000.0 does not fit into int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json document = json::parse(c.document);
    EXPECT_EQ(thrown([&] { ClientConfiguration::create(document); }), c.direct);
    EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(document); }), c.throughRegistry);
  }
}

TEST(ClientConfigurationTest, CopiesAndMovesCarryTheMachineAndTheFields) {
  Impl::ClientConfiguration source(machine());
  source.addGenericField("a", 1);
  source.removeGenericField("a");
  source.addGenericField("b", 2);

  const Impl::ClientConfiguration copy(source);
  EXPECT_EQ(written(copy).dump(), written(source).dump());

  Impl::ClientConfiguration target(MachineInfo{});
  target = std::move(source);
  // The source has been moved from by now, so the copy taken earlier serves as the reference.
  EXPECT_EQ(written(target).dump(), written(copy).dump());
  EXPECT_TRUE(target.isFieldRemoved());
}

}  // namespace
}  // namespace Brevant
