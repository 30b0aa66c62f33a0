// The parameter writer: the setter chosen by the parameter's type, object
// values in both reference modes, refused paths, the source specification
// left as it was.
#include <gtest/gtest.h>

#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/ParameterWriter.h>
#include <ov/ov.h>

namespace Brevant {
namespace {

using P = OV::ParameterType;

// Builds one specification with a part that has a parameter of each type used below. The members
// depend on each other from top to bottom and are initialised in the order of declaration, so they
// must not be reordered. GoogleTest makes a new fixture for each test, so writes do not carry
// over.
class ParameterWriterTest : public ::testing::Test {
 protected:
  OV::Orvane root;
  OV::Builder builder{root};
  OV::Spec spec = builder.makeSpec();
  OV::Node specNode = builder.on(spec);
  OV::Node part = specNode.add("bodies", "Part")
                      .param("count", 3)
                      .param("holes", 2u)
                      .param("thickness", P::DoubleE, 2.5, "mm")
                      .param("weight", 1.5f)
                      .param("hollow", false)
                      .param("label", std::string("a"))
                      .param("finish", P::Enum, "matte")
                      .param("tags", P::Json, json{{"a", 1}})
                      .declare("material", P::Object);

  // The path leads from the specification to the part and then to the parameter: pathTo("count")
  // names the object at index 0 of bodies, then count on it.
  static std::vector<ValueLoc> pathTo(const char* name) {
    return {ValueLoc("bodies", 0), ValueLoc(name)};
  }

  // Reads straight from the root by the part's handle, so the check does not depend on the path
  // handling of the writer under test.
  json read(const char* name) const {
    return root.getValueAt(orv3_1::ValueLoc(part.handle(), name, 0));
  }
};

// The parameter's type decides the conversion, not the type the value was made with: 2.9 written
// to an integer parameter is cut to 2, and the integer 2 written to a double parameter is stored
// as 2.0.
TEST_F(ParameterWriterTest, EachParameterTypeUsesItsSetter) {
  struct Case {
    const char* name;
    P type;
    std::shared_ptr<Value> value;
    json expected;
  };
  const std::vector<Case> cases = {
      {"count", P::Int, Value::create(7), 7},
      {"count", P::IntE, Value::create(2.9), 2},
      {"holes", P::Unsigned, Value::create(5u), 5u},
      {"thickness", P::DoubleE, Value::create(2), 2.0},
      {"weight", P::Float, Value::create(0.25f), 0.25},
      {"hollow", P::Bool, Value::create(true), true},
      {"label", P::String, Value::create("b"), "b"},
      {"finish", P::Enum, Value::create("gloss"), "gloss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.type)));
    const auto parameter = StudyParameter::create(c.name, c.type, "", pathTo(c.name));
    Impl::applyParameterValueToSpec(spec, parameter, c.value);
    EXPECT_EQ(read(c.name), c.expected);
  }
}

// A Json parameter is passed over without an error, so the tags keep the object set by the
// fixture.
TEST_F(ParameterWriterTest, JsonTypeWritesNothing) {
  const auto parameter = StudyParameter::create("tags", P::Json, "", pathTo("tags"));
  Impl::applyParameterValueToSpec(spec, parameter, Value::create(json{{"b", 2}}, P::Json));
  EXPECT_EQ(read("tags"), json({{"a", 1}}));
}

// The parameter value is passed as the parameter, supplying type and path, and its own value is
// passed separately as the third argument.
TEST_F(ParameterWriterTest, AParameterValueServesAsItsOwnParameter) {
  const auto value = ParameterValue::create("count", P::Int, pathTo("count"), Value::create(11));
  Impl::applyParameterValueToSpec(spec, value, value->getValue());
  EXPECT_EQ(read("count"), 11);
}

// The text is converted to an integer before anything is stored, so the failed conversion leaves
// count at 3.
TEST_F(ParameterWriterTest, WrongKindOfValueRaisesBeforeAnySetter) {
  const auto parameter = StudyParameter::create("count", P::Int, "", pathTo("count"));
  EXPECT_THROW(Impl::applyParameterValueToSpec(spec, parameter, Value::create("x")),
               json::type_error);
  EXPECT_EQ(read("count"), 3);
}

TEST_F(ParameterWriterTest, RefusedArgumentsAndPaths) {
  const auto value = Value::create(1);
  EXPECT_THROW(Impl::applyParameterValueToSpec(spec, nullptr, value), std::invalid_argument);
  EXPECT_THROW(Impl::applyParameterValueToSpec(
                   spec, StudyParameter::create("c", P::Int, "", pathTo("count")), nullptr),
               std::invalid_argument);
  // An empty path names no parameter to write and is refused as a logic error, unlike a path that
  // leads nowhere, which raises out_of_range below.
  EXPECT_THROW(
      Impl::applyParameterValueToSpec(spec, StudyParameter::create("c", P::Int, "", {}), value),
      std::logic_error);

  struct Case {
    const char* name;
    std::vector<ValueLoc> path;
  };
  // This object has a count of its own but is not part of the specification, which merely refers
  // to it. The path could be followed, so the refusal shows that the writer does not leave the
  // specification.
  const OV::Node outside = builder.object("Part").param("count", 1);
  specNode.ref("elsewhere", outside.object());
  const std::vector<Case> cases = {
      {"missing object", {ValueLoc("bodies", 5), ValueLoc("count")}},
      {"missing parameter", {ValueLoc("nothing", 0), ValueLoc("count")}},
      {"primitive step", {ValueLoc("bodies", 0), ValueLoc("count"), ValueLoc("x")}},
      {"reference out of the specification", {ValueLoc("elsewhere", 0), ValueLoc("count")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Impl::applyParameterValueToSpec(
                     spec, StudyParameter::create("c", P::Int, "", c.path), value),
                 std::out_of_range);
  }
  EXPECT_EQ(root.getValueAt(orv3_1::ValueLoc(outside.handle(), "count", 0)), 1);
}

// With a single step there is no object to descend into, and the step names a parameter of the
// specification itself.
TEST_F(ParameterWriterTest, OneStepPathWritesOnTheSpecificationItself) {
  specNode.param("revision", 1);
  Impl::applyParameterValueToSpec(
      spec, StudyParameter::create("revision", P::Int, "", {ValueLoc("revision")}),
      Value::create(2));
  EXPECT_EQ(root.getValueAt(orv3_1::ValueLoc(spec.getHandle(), "revision", 0)), 2);
}

// Runs in both reference modes because the writer must store a copy in each. The handle of the
// stored object differs from that of the value's object, and the number of live objects grows.
TEST_F(ParameterWriterTest, ObjectValuesAreCopiedOnlyIntoAnEmptyPlace) {
  const OV::Node steel = builder.object("Isotropic").param("yieldStress", 250.0, "MPa");
  const auto value = Value::create(steel.object());
  const auto parameter = StudyParameter::create("m", P::Object, "", pathTo("material"));
  for (const bool refs : {false, true}) {
    SCOPED_TRACE(refs);
    root.setUsesObjectRefs(refs);
    // Writing into a clone leaves the fixture's specification unchanged, so both modes start with
    // an empty material.
    OV::Spec clone = spec.clone();
    const auto before = root.counters().live;
    Impl::applyParameterValueToSpec(clone, parameter, value);
    const OV::Handle clonePart = root.getObjectAt(orv3_1::ValueLoc(clone.getHandle(), "bodies", 0));
    const OV::Handle stored = root.getObjectAt(orv3_1::ValueLoc(clonePart, "material", 0));
    ASSERT_NE(stored, OV::kNoHandle);
    EXPECT_NE(stored, value->get<OV::OrvaneObject>().getHandle());
    EXPECT_GT(root.counters().live, before);

    // An object already there is left alone.
    const auto live = root.counters().live;
    // The second write finds the place taken. The same handle and an unchanged live count show
    // that no copy was made and then thrown away.
    Impl::applyParameterValueToSpec(clone, parameter, value);
    EXPECT_EQ(root.getObjectAt(orv3_1::ValueLoc(clonePart, "material", 0)), stored);
    EXPECT_EQ(root.counters().live, live);

    // The whole-parameter index always stores a new copy.
    const auto whole = StudyParameter::create(
        "m", P::Object, "", {ValueLoc("bodies", 0), ValueLoc("material", OV::kWholeParam)});
    Impl::applyParameterValueToSpec(clone, whole, value);
    const OV::Handle replaced = root.getObjectAt(orv3_1::ValueLoc(clonePart, "material", 0));
    EXPECT_NE(replaced, OV::kNoHandle);
    EXPECT_NE(replaced, stored);
    clone.destroy();
  }
  // Destroying the clones took their copies with them but not the object the value refers to, and
  // the material in the original specification was never filled.
  EXPECT_TRUE(value->get<OV::OrvaneObject>().exists());
  EXPECT_EQ(root.getObjectAt(orv3_1::ValueLoc(part.handle(), "material", 0)), OV::kNoHandle);
}

// A value may have the type Object and still hold none, as when it is made from null; the writer
// refuses it instead of clearing the parameter.
TEST_F(ParameterWriterTest, ObjectValueWithoutAnObjectIsRefused) {
  const auto parameter = StudyParameter::create("m", P::Object, "", pathTo("material"));
  EXPECT_THROW(Impl::applyParameterValueToSpec(spec, parameter, Value::create(json(), P::Object)),
               std::invalid_argument);
}

}  // namespace
}  // namespace Brevant
