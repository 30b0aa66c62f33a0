// The class registry's reader: which documents it refuses, with which
// messages and log entries, and how failures of nested reads are wrapped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/JsonSerializable.h>

#include "foundation/ClassRegistry.h"
#include "support/LogCapture.h"
#include "support/Thrown.h"

namespace Brevant {
namespace {

using Impl::createFromRegistry;
using Impl::FactoryRegistry;
using ::testing::ElementsAre;
using Testing::LogCapture;

// A registry of our own, so that every failure path is reachable.
const FactoryRegistry& testRegistry();

// The innermost entity of the test documents. Its reader insists on an integer "value", which the
// "missing key" row leaves out on purpose.
class Leaf : public JsonSerializable {
 public:
  static constexpr const char* JSON_TYPE = "Leaf";
  explicit Leaf(int v) : value(v) {}
  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override {
    target = createJSON();
    // createJSON has already put the class name in, so the value is added to that object and does
    // not replace it.
    target["value"] = value;
  }
  static std::shared_ptr<Leaf> create(const json& document) {
    return std::make_shared<Leaf>(document.at("value").get<int>());
  }
  // Gives a test the bare result of createJSON, without the value that toJSON adds.
  json makeDocument() const { return createJSON(); }
  void initialize(json& target) const { initializeJSON(target); }
  int value;
};

// An entity that holds another one. Its reader goes back through the same registry, so documents
// can nest to a chosen depth and each level passes through the error handling under test.
class Box : public JsonSerializable {
 public:
  static constexpr const char* JSON_TYPE = "Box";
  const char* getJSONType() const override { return JSON_TYPE; }
  void toJSON(json& target) const override { target = createJSON(); }
  static std::shared_ptr<Box> create(const json& document) {
    // Stays alive until the function returns, so its scope covers the nested read below. The test
    // of direct calls expects both the depth check of the whole document and the count of this
    // level when Box::create is the entry point.
    const Impl::DocumentReader reader(document);
    auto box = std::make_shared<Box>();
    // A missing "inner" throws from at(), before the registry is asked.
    box->inner = createFromRegistry(testRegistry(), document.at("inner"));
    return box;
  }
  std::shared_ptr<JsonSerializable> inner;
};

// Declared near the top because Box::create needs it, defined here because the factories need both
// classes complete. The static is built once, on the first call, and shared by the tests.
const FactoryRegistry& testRegistry() {
  static const FactoryRegistry registry = [] {
    FactoryRegistry r;
    r["Leaf"] = [](const json& d) { return Leaf::create(d); };
    r["Box"] = [](const json& d) { return Box::create(d); };
    // An empty function: calling it throws std::bad_function_call, which is a std::exception and
    // so gets wrapped like other factory errors.
    r["Empty"] = Impl::JsonFactory();
    r["Throws"] = [](const json&) -> std::shared_ptr<JsonSerializable> {
      throw std::runtime_error("boom");
    };
    // An int is no std::exception, so this one is to escape the wrapping.
    r["ThrowsInt"] = [](const json&) -> std::shared_ptr<JsonSerializable> { throw 42; };
    return r;
  }();
  return registry;
}

// The message is compared with the whole of what(), and the log entry must be the single one
// written.
struct Refusal {
  const char* name;
  json document;
  std::string message;
  std::string logEntry;
};

TEST(ClassRegistryTest, RefusesDocumentsWithExactMessagesAndLogEntries) {
  // Blanks count: the entry for a missing class field has " : " after fromJSON, the others " :".
  // Arrays and null have no class field to find and give the same message as an empty object. The
  // text of std::bad_function_call differs between standard libraries, so it is taken from a live
  // object.
  const std::vector<Refusal> cases = {
      {"empty object", json::object(), "Missing _s11n_class_field_ field",
       "JsonSerializable::fromJSON : Missing _s11n_class_field_ field"},
      {"class not a string",
       {{"_s11n_class_", 5}},
       "Missing _s11n_class_field_ field",
       "JsonSerializable::fromJSON : Missing _s11n_class_field_ field"},
      {"array", json::array({1}), "Missing _s11n_class_field_ field",
       "JsonSerializable::fromJSON : Missing _s11n_class_field_ field"},
      {"null", json(), "Missing _s11n_class_field_ field",
       "JsonSerializable::fromJSON : Missing _s11n_class_field_ field"},
      {"unknown class",
       {{"_s11n_class_", "StudyUpdate"}},
       "Unknown class: StudyUpdate",
       "JsonSerializable::fromJSON :Unknown class: StudyUpdate"},
      {"case matters",
       {{"_s11n_class_", "leaf"}},
       "Unknown class: leaf",
       "JsonSerializable::fromJSON :Unknown class: leaf"},
      {"empty class",
       {{"_s11n_class_", ""}},
       "Unknown class: ",
       "JsonSerializable::fromJSON :Unknown class: "},
      {"factory throws",
       {{"_s11n_class_", "Throws"}},
       "For Class: Throws Error: boom",
       "JsonSerializable::fromJSON :For Class: Throws Error: boom"},
      {"empty factory",
       {{"_s11n_class_", "Empty"}},
       std::string("For Class: Empty Error: ") + std::bad_function_call().what(),
       std::string("JsonSerializable::fromJSON :For Class: Empty Error: ") +
           std::bad_function_call().what()},
      {"missing key",
       {{"_s11n_class_", "Leaf"}},
       "For Class: Leaf Error: [json.exception.out_of_range.403] key 'value' not found",
       "JsonSerializable::fromJSON :For Class: Leaf Error: [json.exception.out_of_range.403] "
       "key 'value' not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so entries of earlier rows cannot satisfy or spoil the check.
    LogCapture log;
    try {
      createFromRegistry(testRegistry(), c.document);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      // The codes are read from a copy, so they must also survive copying the exception.
      Exception copy(e);
      EXPECT_EQ(copy.getErrorCode(), CloudErrorCode::ReadFailed);
      EXPECT_EQ(copy.getCloudOp(), CloudOperation::None);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_THAT(log.entries(), ElementsAre(c.logEntry));
  }
}

TEST(ClassRegistryTest, NestedFailureIsWrappedOncePerLevelAndLoggedInnermostFirst) {
  // Two boxes around an unknown class make three reads. The innermost fails with "Unknown class",
  // and each box around it adds one "For Class: Box Error: " prefix and one log entry, so the
  // entries grow from the inside out.
  const json document = {
      {"_s11n_class_", "Box"},
      {"inner", {{"_s11n_class_", "Box"}, {"inner", {{"_s11n_class_", "ClientStudyResult"}}}}}};
  LogCapture log;
  try {
    createFromRegistry(testRegistry(), document);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "For Class: Box Error: For Class: Box Error: Unknown class: "
                 "ClientStudyResult");
  }
  EXPECT_THAT(log.entries(),
              ElementsAre("JsonSerializable::fromJSON :Unknown class: ClientStudyResult",
                          "JsonSerializable::fromJSON :For Class: Box Error: Unknown class: "
                          "ClientStudyResult",
                          "JsonSerializable::fromJSON :For Class: Box Error: For Class: Box "
                          "Error: Unknown class: ClientStudyResult"));
}

TEST(ClassRegistryTest, ReadsRegisteredClassesAndNestedEntities) {
  const json document = {{"_s11n_class_", "Box"},
                         {"inner", {{"_s11n_class_", "Leaf"}, {"value", 7}}}};
  // The registry returns the base type; the cast gives null if a different class was made, which
  // the assertion catches before the use.
  const auto box = std::dynamic_pointer_cast<Box>(createFromRegistry(testRegistry(), document));
  ASSERT_NE(box, nullptr);
  const auto leaf = std::dynamic_pointer_cast<Leaf>(box->inner);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->value, 7);
}

TEST(ClassRegistryTest, ExceptionsNotDerivedFromStdExceptionPassUnchanged) {
  LogCapture log;
  // The int arrives as thrown: neither turned into an Exception nor logged.
  EXPECT_THROW(createFromRegistry(testRegistry(), {{"_s11n_class_", "ThrowsInt"}}), int);
  EXPECT_TRUE(log.entries().empty());
}

TEST(ClassRegistryTest, LevelZeroOffWritesNothingAndStillThrows) {
  LogCapture log;
  // The capture stays active while logging is off, so an empty list shows that nothing was
  // written.
  Testing::LogLevelOff off;
  EXPECT_THROW(createFromRegistry(testRegistry(), json::object()), Exception);
  EXPECT_TRUE(log.entries().empty());
}

TEST(ClassRegistryTest, RefusesNestingBeyondTheLimitWithoutExhaustingTheStack) {
  // Each row reaches a different limit. 300 boxes and the leaf are 301 nested objects, within the
  // 512 levels allowed for JSON values but above the 256 for entities. 10000 exceeds both, and the
  // check of the whole value comes first.
  struct Case {
    int levels;
    const char* message;
  };
  // A document too deep as JSON is refused as a whole before any entity is read.
  const Case cases[] = {
      {300, "entities nested deeper than 256 levels"},
      {10000, "value nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    json document = {{"_s11n_class_", "Leaf"}, {"value", 1}};
    // Built from the inside out. The moves matter: copying would duplicate the whole nested
    // document at each step and recurse through its depth.
    for (int i = 0; i < c.levels; ++i) {
      json outer = {{"_s11n_class_", "Box"}};
      outer["inner"] = std::move(document);
      document = std::move(outer);
    }
    // Each wrapping level logs a text one prefix longer than the last, so a deep failure would
    // otherwise flood the log.
    Testing::LogLevelOff off;
    try {
      createFromRegistry(testRegistry(), document);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      Exception copy(e);
      EXPECT_EQ(copy.getErrorCode(), CloudErrorCode::ReadFailed);
      // A substring, because the prefixes of the enclosing boxes may stand before it.
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
  }
}

TEST(ClassRegistryTest, NestingWithinTheLimitIsRead) {
  json document = {{"_s11n_class_", "Leaf"}, {"value", 1}};
  // The leaf counts as a level too: with a limit of 256 this makes 255 boxes around one leaf, the
  // deepest document still accepted.
  for (int i = 0; i < Impl::kMaxEntityNesting - 1; ++i) {
    json outer = {{"_s11n_class_", "Box"}};
    outer["inner"] = std::move(document);
    document = std::move(outer);
  }
  EXPECT_NE(createFromRegistry(testRegistry(), document), nullptr);
}

// `levels` entity levels: boxes, each holding the next, the deepest a leaf.
json boxes(int levels) {
  json document = {{"_s11n_class_", "Leaf"}, {"value", 1}};
  // Starts at 1 because the leaf is the first level: boxes(1) is a leaf alone, boxes(3) a leaf in
  // two boxes.
  for (int i = 1; i < levels; ++i) {
    json outer = {{"_s11n_class_", "Box"}};
    outer["inner"] = std::move(document);
    document = std::move(outer);
  }
  return document;
}

TEST(ClassRegistryTest, AClassReaderCalledDirectlyCountsAsTheOutermostEntity) {
  Testing::LogLevelOff off;
  struct Row {
    const char* name;
    std::function<std::shared_ptr<JsonSerializable>(const json&)> read;
  };
  const std::vector<Row> rows = {
      {"the registry", [](const json& d) { return createFromRegistry(testRegistry(), d); }},
      {"Box::create", [](const json& d) { return Box::create(d); }},
  };
  // Both entry points must draw the line at the same depth: the limit itself is read, one level
  // more is refused.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(row.read(boxes(Impl::kMaxEntityNesting)), nullptr);
    // A direct call has one prefix fewer, since no registry call wraps the outermost box.
    // Shortened to the first and last parts, both texts are equal.
    EXPECT_EQ(Testing::outermostAndInnermost(
                  Testing::thrown([&] { row.read(boxes(Impl::kMaxEntityNesting + 1)); })),
              "Exception 13: For Class: Box Error: ...entities nested deeper than 256 levels");
  }
  // Called directly, the class's reader bounds the whole document first.
  EXPECT_EQ(Testing::thrown([] { Box::create(boxes(10000)); }),
            "json.out_of_range: [json.exception.out_of_range.408] value nested deeper than 512 "
            "levels");
}

TEST(ClassRegistryTest, LogEntryEscapesControlBytesButMessageStaysExact) {
  // The newline, byte 0a, must appear in the log as the four characters \x0a, which keeps the
  // entry on one line. The exception keeps the raw bytes.
  const std::string name = "Bad\nClass\x01";
  LogCapture log;
  try {
    createFromRegistry(testRegistry(), {{"_s11n_class_", name}});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unknown class: " + name);
  }
  EXPECT_THAT(log.entries(),
              ElementsAre("JsonSerializable::fromJSON :Unknown class: Bad\\x0aClass\\x01"));
}

TEST(ClassRegistryTest, LogEntryOfAHugeClassNameIsCut) {
  const std::string name(100000, 'x');
  LogCapture log;
  EXPECT_THROW(createFromRegistry(testRegistry(), {{"_s11n_class_", name}}), Exception);
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 1u);
  // A loose bound: it proves that the 100000 characters were cut without fixing the exact length.
  EXPECT_LT(entries[0].size(), 1100u);
  EXPECT_THAT(entries[0], ::testing::EndsWith("..."));
}

TEST(JsonSerializableTest, CreateAndInitializeJSON) {
  const Leaf leaf(1);
  EXPECT_EQ(leaf.makeDocument(), json({{"_s11n_class_", "Leaf"}}));
  json number = 5;
  // Of the three values tried, initializeJSON changes just the null one. The number stays 5, and
  // the object is left without a class name.
  leaf.initialize(number);
  EXPECT_EQ(number, json(5));
  json object = {{"a", 1}};
  leaf.initialize(object);
  EXPECT_EQ(object, json({{"a", 1}}));
  json null;
  leaf.initialize(null);
  EXPECT_EQ(null, json({{"_s11n_class_", "Leaf"}}));
}

TEST(JsonSerializableTest, ProcessRegistryRefusesUnknownClasses) {
  Testing::LogLevelOff off;
  // Goes through fromJSON, which takes no registry argument, unlike the tests above that pass
  // their own.
  EXPECT_THROW(JsonSerializable::fromJSON({{"_s11n_class_", "ClientStudyResult"}}), Exception);
}

}  // namespace
}  // namespace Brevant
