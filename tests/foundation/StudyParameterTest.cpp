// Study parameters and parameter values: JSON form, reading rules, and
// deriving path, type and units from solver objects.
#include <gtest/gtest.h>

#include <brevant/foundation/Exception.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/impl/ParameterValue.h>
#include <ov/ov.h>

#include "support/LogCapture.h"

namespace Brevant {
namespace {

// Pins the JSON text, the reading errors and the `create` overloads of StudyParameter and
// ParameterValue, first from plain arguments and then from solver objects. `written` dumps an
// entity through `toJSON` into compact text with sorted keys, so one string comparison covers all
// its content. The object tests share a fixture with a small spec, and their expected paths and
// units follow from the order and place in which its nodes are added.
std::string written(const JsonSerializable& entity) {
  json document;
  entity.toJSON(document);
  return document.dump();
}

TEST(StudyParameterTest, WritesExactlyItsKeys) {
  const auto parameter = StudyParameter::create("thickness", OV::ParameterType::DoubleE, "mm",
                                                {ValueLoc("bodies", 0), ValueLoc("thickness")});
  EXPECT_EQ(written(*parameter),
            R"({"_s11n_class_":"StudyParameter","name":"thickness","path":[{"index":0,"name":)"
            R"("bodies"},{"index":0,"name":"thickness"}],"type":"DE","units":"mm"})");
  // Building from a parameter takes over name, type and path but not the units: "mm" above becomes
  // "" here. The outer type stays DE while the held value says D, so the two types are not forced
  // to agree.
  const auto value = ParameterValue::create(parameter, Value::create(2.5));
  EXPECT_EQ(written(*value),
            R"({"_s11n_class_":"ParameterValue","name":"thickness","path":[{"index":0,"name":)"
            R"("bodies"},{"index":0,"name":"thickness"}],"type":"DE","units":"","value":{)"
            R"("_s11n_class_":"Value","orvaneType":"","primVal":2.5,"type":"D"}})");
}

TEST(StudyParameterTest, RoundTripsThroughTheRegistry) {
  const auto value = ParameterValue::create("n", OV::ParameterType::Int, "mm", {ValueLoc("a", 2)},
                                            Value::create(4));
  json document;
  value->toJSON(document);
  // `fromJSON` chooses the class from the document's `_s11n_class_` entry and returns a base
  // pointer, so the cast is what proves the right class was built.
  const auto back = std::dynamic_pointer_cast<ParameterValue>(JsonSerializable::fromJSON(document));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(written(*back), document.dump());
  EXPECT_EQ(back->getValue()->get<int>(), 4);

  json parameterDocument;
  StudyParameter::create("p", OV::ParameterType::String, "", {})->toJSON(parameterDocument);
  const auto parameter = JsonSerializable::fromJSON(parameterDocument);
  EXPECT_NE(std::dynamic_pointer_cast<StudyParameter>(parameter), nullptr);
  // The second cast must fail: a StudyParameter document must not come back as a ParameterValue,
  // whose reader would also demand a value.
  EXPECT_EQ(std::dynamic_pointer_cast<ParameterValue>(parameter), nullptr);
}

TEST(StudyParameterTest, CreateOverloadsTakeTypeAndUnitsAsTheySay) {
  const auto fromParameter = ParameterValue::create(
      StudyParameter::create("p", OV::ParameterType::Float, "mm", {ValueLoc("x")}),
      Value::create(1.0f));
  EXPECT_EQ(fromParameter->getUnits(), "");
  EXPECT_EQ(fromParameter->getType(), OV::ParameterType::Float);
  EXPECT_EQ(fromParameter->getPath().size(), 1u);

  // No type is passed, so it is taken from the value: 2.5 is a double and gives Double.
  const auto typed = ParameterValue::create("n", "mm", {ValueLoc("x")}, Value::create(2.5));
  EXPECT_EQ(typed->getType(), OV::ParameterType::Double);
  EXPECT_EQ(typed->getUnits(), "mm");

  const auto shared = Value::create(1);
  const auto a = ParameterValue::create("n", {ValueLoc("x")}, shared);
  // This compares pointers: the ParameterValue shares the Value it was given and makes no copy, so
  // both owners see the same object.
  EXPECT_EQ(a->getValue(), shared);
}

TEST(StudyParameterTest, NullArgumentsAreRefused) {
  EXPECT_THROW(ParameterValue::create("n", {ValueLoc("x")}, nullptr), std::invalid_argument);
  EXPECT_THROW(ParameterValue::create(nullptr, Value::create(1)), std::invalid_argument);
  EXPECT_THROW(ParameterValue::create("n", OV::ParameterType::Int, {}, nullptr),
               std::invalid_argument);
  // The implementation's constructor refuses a null value by itself, so code that builds it
  // directly is held to the same rule as callers of `create`.
  EXPECT_THROW(Impl::ParameterValue("n", "", nullptr), std::invalid_argument);
}

TEST(StudyParameterTest, ReadingRules) {
  struct Case {
    const char* document;
    const char* message;
  };
  // Each document breaks one rule, in order: no name, no type, a path that is not an array, units
  // that are not text, and a step index given as text.
  const std::vector<Case> cases = {
      {R"({"type":"I","path":[],"units":""})",
       "[json.exception.out_of_range.403] key 'name' not found"},
      {R"({"name":"n","path":[],"units":""})",
       "[json.exception.out_of_range.403] key 'type' not found"},
      {R"({"name":"n","type":"I","path":{},"units":""})",
       "[json.exception.type_error.302] type must be array, but is object"},
      {R"({"name":"n","type":"I","path":[],"units":1})",
       "[json.exception.type_error.302] type must be string, but is number"},
      {R"({"name":"n","type":"I","path":[{"name":"a","index":"0"}],"units":""})",
       "[json.exception.type_error.302] type must be number, but is string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    try {
      // Read directly, the json library's own exception reaches the caller with its message
      // unchanged.
      StudyParameter::create(json::parse(c.document));
      FAIL();
    } catch (const json::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  Testing::LogLevelOff off;
  try {
    // Through the registry the same kind of error arrives as an Exception instead, with the class
    // name put in front of the library's text. Callers of the two routes therefore need different
    // catch clauses.
    JsonSerializable::fromJSON(json::parse(
        R"({"_s11n_class_":"ParameterValue","name":"n","type":"I","path":[],"units":""})"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "For Class: ParameterValue Error: [json.exception.out_of_range.403] key "
                 "'value' not found");
  }
}

// The nested document is valid but describes a StudyParameter, so the read succeeds with a null
// value. The null has to be written as an explicit `null` entry, since a ParameterValue document
// without the "value" key is refused on reading. The second read shows that this form is stable.
TEST(StudyParameterTest, ValueOfAnotherClassGivesAnEmptyValueAndWritesNull) {
  const auto read = ParameterValue::create(json::parse(
      R"({"name":"n","type":"I","path":[],"units":"","value":{"_s11n_class_":"StudyParameter",)"
      R"("name":"x","type":"I","path":[],"units":""}})"));
  EXPECT_EQ(read->getValue(), nullptr);
  json document;
  read->toJSON(document);
  EXPECT_TRUE(document.at("value").is_null());
  const auto again = ParameterValue::create(document);
  EXPECT_EQ(again->getValue(), nullptr);
  EXPECT_EQ(written(*again), document.dump());
}

// Members are initialised in the order declared, and each one builds on those above it: `builder`
// needs `root`, `spec` needs `builder`, and the nodes need `specNode`. Moving a line up would use
// an object before it exists.
class ParameterFromObjectTest : public ::testing::Test {
 protected:
  OV::Orvane root;
  OV::Builder builder{root};
  OV::Spec spec = builder.makeSpec();
  OV::Node specNode = builder.on(spec);
  OV::Node gravity = specNode.add("loadCases", "LoadCase").param("magnitude", 9.81, "m/s2");
  // First of two "bodies", so its index is 0. `count` is a plain integer without units, which
  // gives the tests a parameter that cannot be stepped into.
  OV::Node part = specNode.add("bodies", "Part").param("thickness", 2.5, "mm").param("count", 3);
  // Second of the "bodies", so its index is 1. Its thickness is in "in" where the first has "mm",
  // so picking the wrong part shows up in the units as well as in the path.
  OV::Node second = specNode.add("bodies", "Part").param("thickness", 1.0, "in");
  OV::Node material = second.add("materials", "Isotropic").param("yieldStress", 250.0, "MPa");
};

TEST_F(ParameterFromObjectTest, PathTypeAndUnitsComeFromTheObject) {
  // The path is counted from the spec, not from the object passed in: the object's own place,
  // bodies[1], comes first and the parameter name is added after it.
  const auto thickness = StudyParameter::create("t", second.object(), "thickness", 0);
  EXPECT_EQ(thickness->getType(), OV::ParameterType::Double);
  EXPECT_EQ(thickness->getUnits(), "in");
  const auto path = thickness->getPath();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].name, "bodies");
  EXPECT_EQ(path[0].index, 1u);
  EXPECT_EQ(path[1].name, "thickness");

  // With several steps, type and units belong to the last one. The path is the object's one step
  // plus the two given, which makes three: bodies, materials, yieldStress.
  const auto deep = StudyParameter::create("y", second.object(),
                                           {ValueLoc("materials", 0), ValueLoc("yieldStress")});
  EXPECT_EQ(deep->getUnits(), "MPa");
  EXPECT_EQ(deep->getPath().size(), 3u);
}

TEST_F(ParameterFromObjectTest, WithoutStepsTheParameterDesignatesTheObject) {
  // An empty step list adds nothing, so the path is just the object's own place and the type is
  // Object, even though the units still come from a parameter.
  const auto self = StudyParameter::create("thickness", part.object(), std::vector<ValueLoc>{});
  EXPECT_EQ(self->getType(), OV::ParameterType::Object);
  EXPECT_EQ(self->getUnits(), "mm");  // the object's parameter of the study parameter's name
  ASSERT_EQ(self->getPath().size(), 1u);
  EXPECT_EQ(self->getPath()[0].name, "bodies");

  // The spec is where paths start, so designating it gives a path with no steps at all.
  const auto top = StudyParameter::create("s", spec, std::vector<ValueLoc>{});
  EXPECT_TRUE(top->getPath().empty());
}

// `count` holds the integer 3, so there is no object in which to look up "x". The resulting
// Exception has the code None and an empty text: a caller learns that the steps failed but not
// which one.
TEST_F(ParameterFromObjectTest, AStepBeforeTheLastMustBeAnObjectParameter) {
  try {
    StudyParameter::create("bad", part.object(), {ValueLoc("count"), ValueLoc("x")});
    FAIL();
  } catch (const Exception& e) {
    Exception copy(e);
    EXPECT_EQ(copy.getErrorCode(), CloudErrorCode::None);
    EXPECT_STREQ(e.what(), "");
  }
}

// The part's thickness has units "mm", yet they are dropped, just as when a ParameterValue is made
// from a StudyParameter. The path has two steps, bodies and thickness.
TEST_F(ParameterFromObjectTest, ParameterValuesFromObjectsCarryNoUnits) {
  const auto value = ParameterValue::create("t", part.object(), "thickness", Value::create(3.0));
  EXPECT_EQ(value->getUnits(), "");
  EXPECT_EQ(value->getType(), OV::ParameterType::Double);
  EXPECT_EQ(value->getPath().size(), 2u);
}

}  // namespace
}  // namespace Brevant
