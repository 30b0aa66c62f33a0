/*
 * Builds object trees through the fluent builder and checks what is stored, what is refused and
 * how a root counts its objects. Calls on a node append values or child objects to named
 * parameters, and the tests read them back from the root by handle, parameter name and index. The
 * counters belong to the root, so they show whether a call made or freed objects. The last test
 * gives each thread a root of its own and compares results after the threads have ended.
 */
#include <sstream>
#include <thread>

#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;
using OV::ParameterType;

TEST(Builder, SpecHasItsRecipe) {
  OV::Orvane root;
  const OV::Builder b(root);
  const OV::Spec spec = b.makeSpec();
  EXPECT_EQ(spec.type(), "Spec");
  EXPECT_EQ(spec.getRecipe().type(), "DesignStep");
  EXPECT_EQ(spec.getRecipe(), spec.ValueO(OV::Spec::kRecipeParam));
  // The argument picks the type of the recipe object; without it, as above, the recipe is a
  // DesignStep.
  EXPECT_EQ(b.makeSpec("Simulate").getRecipe().type(), "Simulate");
  EXPECT_TRUE(OV::Spec().isNull());
  EXPECT_EQ(OV::Spec(spec.ValueO("recipe")).type(), "DesignStep");  // just a handle view
}

TEST(Builder, ValueKindIsImpliedByTheCppType) {
  OV::Orvane root;
  // A parameter given without a kind takes it from the C++ argument, so 3, 3u, 3.0 and 3.0f yield
  // four different kinds. Text cannot tell Enum from String, nor an int IntE from Int, so those
  // kinds are named.
  const OV::Node o = OV::Builder(root)
                         .object("Thing")
                         .param("i", 3)
                         .param("u", 3u)
                         .param("d", 3.0)
                         .param("f", 3.0f)
                         .param("b", true)
                         .param("c", "text")
                         .param("s", std::string("text"))
                         .param("e", ParameterType::Enum, "FINE")
                         .param("j", ParameterType::Json, nlohmann::json::array({1, "x"}))
                         .param("ie", ParameterType::IntE, 4);
  const std::pair<const char*, ParameterType> expected[] = {
      {"i", ParameterType::Int},    {"u", ParameterType::Unsigned}, {"d", ParameterType::Double},
      {"f", ParameterType::Float},  {"b", ParameterType::Bool},     {"c", ParameterType::String},
      {"s", ParameterType::String}, {"e", ParameterType::Enum},     {"j", ParameterType::Json},
      {"ie", ParameterType::IntE},
  };
  for (const auto& [name, kind] : expected) {
    // The streamed name tells which row of the table failed.
    EXPECT_EQ(root.getValueType({o.handle(), name}), kind) << name;
    EXPECT_EQ(root.getParamSize({o.handle(), name}), 1u) << name;
  }
  // Appending to an existing parameter keeps its kind when the value fits it.
  o.param("ie", 5).param("e", "COARSE").param("d", 4.0, "mm").param("ie", ParameterType::IntE, 6);
  // The plain 5 would imply Int, yet it joins the IntE list behind the 4 at index 0; the 6, with
  // its kind named, follows at index 2.
  EXPECT_EQ(root.getIntAt(at(o, "ie", 1)), 5);
  EXPECT_EQ(root.getIntAt(at(o, "ie", 2)), 6);
  EXPECT_STREQ(root.getStringAt(at(o, "e", 1)), "COARSE");
  EXPECT_STREQ(o.object().ParamUnits("d"), "mm");
  // Sorted names would begin with "b", so getting "i" shows that names come back in the order the
  // parameters were made.
  EXPECT_EQ(root.getParamNames(o.handle()).front(), "i");
}

TEST(Builder, MismatchedValuesAreRefusedAndAppendNothing) {
  OV::Orvane root;
  const OV::Node o =
      OV::Builder(root).object("Thing").param("d", 1.0).declare("o", ParameterType::Object);
  // A kind is not converted to fit an existing parameter: an int is not widened to Double, and a
  // value named DoubleE is refused by a Double.
  EXPECT_OV_ERROR(o.param("d", 1), Code::WrongKind);
  EXPECT_OV_ERROR(o.param("d", ParameterType::DoubleE, 1.0), Code::WrongKind);
  EXPECT_OV_ERROR(o.param("o", 1.0), Code::WrongKind);
  EXPECT_OV_ERROR(o.ref("d", o), Code::WrongKind);
  EXPECT_OV_ERROR(o.add("d", "Part"), Code::WrongKind);
  // No parameter "n" exists yet, so nothing stored can clash and the named kind alone decides: -1
  // has no unsigned form, "1" is not parsed into an int, and 1e300 is beyond the float range of
  // about 3.4e38.
  EXPECT_OV_ERROR(o.param("n", ParameterType::Unsigned, -1), Code::BadValue);
  EXPECT_OV_ERROR(o.param("n", ParameterType::Int, "1"), Code::BadValue);
  EXPECT_OV_ERROR(o.param("n", ParameterType::Float, 1e300), Code::BadValue);
  EXPECT_OV_ERROR(o.param("n", ParameterType::Object, 1), Code::WrongKind);
  // The first element fits and the second does not. The list is refused as a whole: "n" must still
  // be missing below, so true was not stored ahead of the failure.
  EXPECT_OV_ERROR(o.list("n", ParameterType::Bool, {true, 1}), Code::BadValue);
  EXPECT_OV_ERROR(o.declare("d", ParameterType::Double), Code::DuplicateName);
  EXPECT_OV_ERROR(o.declare("", ParameterType::Double), Code::BadValue);
  EXPECT_OV_ERROR(o.add("parts", ""), Code::BadValue);
  EXPECT_EQ(root.getParamSize({o.handle(), "d"}), 1u);
  EXPECT_FALSE(root.paramKind({o.handle(), "n"}));
  EXPECT_FALSE(root.paramKind({o.handle(), "parts"}));
  // The refused add calls must not leave an object behind either, so Thing is still the one object
  // created.
  EXPECT_EQ(root.counters().created, 1u);
}

TEST(Builder, ObjectsOfOtherRootsOrWithOwnersAreRefused) {
  OV::Orvane root;
  OV::Orvane other;
  const OV::Builder b(root);
  const auto s = ovtest::makeSample(root);
  const OV::Spec foreign = OV::Builder(other).makeSpec();
  EXPECT_OV_ERROR(b.on(foreign), Code::WrongRoot);
  EXPECT_OV_ERROR(b.on(OV::OrvaneObject()), Code::NoObject);
  EXPECT_OV_ERROR(b.on(s.part).ref("loadCase", foreign), Code::WrongRoot);
  EXPECT_OV_ERROR(b.on(s.part).attach("materials", foreign), Code::WrongRoot);
  // state0 already sits in the elastic result. An object has a single place in a parent, so attach
  // takes only objects that have none.
  EXPECT_OV_ERROR(b.on(s.part).attach("materials", s.state0), Code::NotDetached);
  const OV::Node loose = b.object("Orthotropic");
  b.on(s.part).attach("materials", loose);
  // The sample's own material holds index 0, so the attached object lands at index 1.
  EXPECT_EQ(s.part.ValueO("materials", 1), loose.object());
}

TEST(Builder, CountersFollowCreationAndDestruction) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  const auto built = root.counters();
  // These are the specification, its recipe, two load cases, the part, its material, the body
  // results, the elastic result and its two states.
  EXPECT_EQ(built.created, 10u);
  EXPECT_EQ(built.live, 10u);
  EXPECT_EQ(built.destroyed, 0u);

  s.bodyResults.destroy();  // with the result and its two states
  EXPECT_EQ(root.counters().destroyed, 4u);
  EXPECT_EQ(root.counters().live, 6u);
  EXPECT_FALSE(s.state1.exists());
  EXPECT_TRUE(s.part.exists());
  EXPECT_TRUE(s.part.ValueO("results").isNull());
  EXPECT_EQ(root.getParamSize({s.part.getHandle(), "results"}), 1u);  // slot cleared, not removed

  s.bodyResults.destroy();  // again: nothing
  OV::OrvaneObject(&root, 0).destroy();
  EXPECT_EQ(root.counters().destroyed, 4u);
  // A wrapper outlives its object, and asking for the type of a gone one gives empty text instead
  // of an error.
  EXPECT_EQ(s.bodyResults.type(), "");

  s.spec.destroy();
  // Destroying the top takes the six objects still below and including it: 4 + 6 = 10 destroyed,
  // while created stays at 10.
  EXPECT_EQ(root.counters().live, 0u);
  EXPECT_EQ(root.counters().destroyed, 10u);
  EXPECT_EQ(root.counters().created, 10u);
}

TEST(Builder, RootsAreIndependentAcrossThreads) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so the elements do not move while they are written. Each
  // thread writes its own element, with i captured by value because the loop goes on changing it.
  std::vector<std::string> texts(4);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    threads.emplace_back([&texts, i] {
      OV::Orvane root;
      const auto s = ovtest::makeSample(root);
      for (int k = 0; k < 50; ++k) s.spec.clone().destroy();
      std::istringstream in(s.spec.str());
      texts[i] = OV::OrvaneObject::deserialize(in).type();
    });
  }
  // Joining first makes the writes to texts visible here and keeps the vector alive for as long as
  // a thread uses it.
  for (auto& t : threads) t.join();
  for (const auto& text : texts) EXPECT_EQ(text, "Spec");
}

}  // namespace
