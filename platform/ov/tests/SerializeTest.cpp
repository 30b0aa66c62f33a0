/*
 * Checks that an object written as text and read back has the same content, and that malformed
 * text is refused before an object is created. New objects go into the root of the innermost
 * DeserializeScope, or without a scope into the root the text came from. Tests with handwritten
 * text therefore open a scope before reading, and use doc to supply a valid envelope so that only
 * the object list varies.
 */
#include <chrono>
#include <sstream>

#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;

OV::OrvaneObject read(const std::string& text) {
  std::istringstream in(text);
  return OV::OrvaneObject::deserialize(in);
}

// Without a scope the copy lands in the same root as the original. It is a new object, hence
// unequal to the original although both give the same text.
TEST(Serialize, RoundTripGivesTheSameTextAndAnEqualNewObject) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  const std::string text = s.spec.str();
  const OV::OrvaneObject copy = read(text);
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy.getRoot(), &root);
  EXPECT_NE(copy, s.spec);
  EXPECT_EQ(copy.str(), text);
  EXPECT_TRUE(nlohmann::json::accept(text));

  const OV::OrvaneObject part = copy.ValueO("bodies");
  EXPECT_EQ(part.ValueO("loadCase"), copy.ValueO("loadCases", 0));  // local reference rebuilt
  EXPECT_STREQ(part.ParamUnits("thickness"), "mm");
  EXPECT_EQ(root.getFloatAt(at(part, "weight")), 1.25f);
  const OV::OrvaneObject state1 = part.ValueO("results").ValueO("elastic").ValueO("states", 1);
  // NaN cannot be checked by equality, so the two special floats are tested by their class.
  EXPECT_TRUE(std::isnan(root.getFloatAt(at(state1, "maximumStress"))));
  EXPECT_TRUE(std::isinf(root.getFloatAt(at(state1, "maximumMagnitudeDisplacement"))));
  EXPECT_EQ(root.getValueAt(at(part, "tags")), (nlohmann::json{{"a", 1}}));
  EXPECT_EQ(OV::OrvaneValueLoc(&root, part.getHandle(), "offsets", 0).valueType(),
            OV::ParameterType::DoubleE);

  // Writing 7.0 to the copy must leave 2.5 in the original, which shows that the two share no
  // values.
  root.setDoubleAt(at(part, "thickness"), 7.0);
  EXPECT_DOUBLE_EQ(root.getDoubleAt(at(s.part, "thickness")), 2.5);
}

TEST(Serialize, RoundTripKeepsExternalReferencesCarriedCopiesAndOrder) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  // The clone refers to a load case outside itself, while the collected object carries a copy of
  // what it refers to; both forms have to survive the text.
  for (const OV::OrvaneObject& object : {s.part.CloneObject(), s.part.collectObjectRefs()}) {
    const std::string text = object.str();
    const OV::OrvaneObject copy = read(text);
    EXPECT_EQ(copy.str(), text);
    // Types are compared instead of handles, because the copy has handles of its own. Equal lists
    // mean the same children in the same visiting order.
    std::vector<std::string> a;
    std::vector<std::string> b;
    root.forEachChild(object.getHandle(), nullptr, true,
                      [&](OV::Handle h) { a.push_back(root.typeOf(h)); });
    root.forEachChild(copy.getHandle(), nullptr, true,
                      [&](OV::Handle h) { b.push_back(root.typeOf(h)); });
    EXPECT_EQ(a, b);
  }
  // The external reference of a plain part copy still names the original load case.
  EXPECT_EQ(read(s.part.str()).ValueO("loadCase"), s.gravity);
  // The carried copy is rebuilt, and resolves like the original would.
  const OV::OrvaneObject collected = read(s.part.collectObjectRefs().str());
  // The target is a clone, so its load case differs from the original one. The comparison can only
  // hold if the reference was resolved inside the target.
  const OV::Spec target = s.spec.clone();
  EXPECT_EQ(collected.resolveObjectRefs(target).ValueO("loadCase"), target.ValueO("loadCases", 0));
}

TEST(Serialize, NoObjectIsTheTextNull) {
  // An empty wrapper is written as null and read back as null, but a wrapper whose object has been
  // destroyed is an error, as the last check shows.
  EXPECT_EQ(OV::OrvaneObject().str(), "null");
  EXPECT_TRUE(read("null").isNull());
  EXPECT_TRUE(read("  null \n").isNull());
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  spec.destroy();
  EXPECT_OV_ERROR((void)spec.str(), Code::NoObject);
}

// Scopes nest: the inner one sends the object to c, after its block the outer one applies again
// and gives b, and with no scope left the text goes back to a.
TEST(Serialize, TextGoesIntoTheInnermostScopeElseIntoItsOwnRoot) {
  OV::Orvane a;
  const auto s = ovtest::makeSample(a);
  const std::string text = s.part.str();
  OV::Orvane b;
  {
    const OV::DeserializeScope outer(b);
    OV::Orvane c;
    {
      const OV::DeserializeScope inner(c);
      EXPECT_EQ(read(text).getRoot(), &c);
    }
    const OV::OrvaneObject inB = read(text);
    EXPECT_EQ(inB.getRoot(), &b);
    EXPECT_TRUE(inB.ValueO("loadCase").isNull());  // a handle of root a means nothing in b
    // The material is a child of the part, so it travels in the text, unlike the load case that is
    // only referred to.
    EXPECT_EQ(inB.ValueO("materials").type(), "Isotropic");
  }
  EXPECT_EQ(read(text).getRoot(), &a);
}

// Once the root named by the text is gone, reading fails without a scope; with one, the same text
// is readable because the scope supplies the root.
TEST(Serialize, TextOfAGoneRootNeedsAScope) {
  std::string text;
  {
    OV::Orvane gone;
    text = OV::Builder(gone).makeSpec().str();
  }
  EXPECT_OV_ERROR(read(text), Code::NoRoot);
  OV::Orvane root;
  const OV::DeserializeScope scope(root);
  EXPECT_EQ(read(text).type(), "Spec");
}

// Format and root are valid here, so a refusal must come from the object list: doc("[7]") is a
// complete document whose only object is a number.
std::string doc(const std::string& objects) {
  return R"({"format":"orvane-object/1","root":1,"objects":)" + objects + "}";
}

TEST(Serialize, BadTextIsRefusedBeforeAnythingIsMade) {
  OV::Orvane root;
  const OV::DeserializeScope scope(root);
  // Faults of the document itself: not JSON, wrong top-level type, trailing text, or a bad format,
  // root or object list.
  const char* const texts[] = {
      "",
      "{",
      "[]",
      "42",
      "\"x\"",
      "null null",
      "{} trailing",
      R"({"root":1,"objects":[{"type":"A","params":[]}]})",
      R"({"format":"other","root":1,"objects":[{"type":"A","params":[]}]})",
      R"({"format":"orvane-object/1","root":-1,"objects":[{"type":"A","params":[]}]})",
      R"({"format":"orvane-object/1","root":1,"objects":[]})",
      R"({"format":"orvane-object/1","root":1,"objects":{}})",
  };
  // Faults inside the object list. Numbers must fit their kind: 3000000000 is above the 32-bit
  // limit of 2147483647, -1 is not unsigned and 1e300 is beyond float. Entries of kind O are
  // zero-based positions in the list, and each object after the first must be owned exactly once:
  // with two objects, position 2 is out of range and [1,1] owns the second twice.
  const std::string objectTexts[] = {
      R"([7])",
      R"([{"params":[]}])",
      R"([{"type":"","params":[]}])",
      R"([{"type":3,"params":[]}])",
      R"([{"type":"A","params":{}}])",
      R"([{"type":"A","params":[{"kind":"I","units":"","values":[]}]}])",
      R"([{"type":"A","params":[{"name":"","kind":"I","units":"","values":[]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"X","units":"","values":[]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"I","units":1,"values":[]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"I","units":"","values":{}}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"I","units":"","values":[]},{"name":"p","kind":"D","units":"","values":[]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"I","units":"","values":[1.5]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"I","units":"","values":[3000000000]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"U","units":"","values":[-1]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"F","units":"","values":[1e300]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"D","units":"","values":["NaN"]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"B","units":"","values":[1]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"S","units":"","values":[null]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"O","units":"","values":[0]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"O","units":"","values":[2]}]},{"type":"B","params":[]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"O","units":"","values":[1,1]}]},{"type":"B","params":[]}])",
      R"([{"type":"A","params":[]},{"type":"B","params":[]}])",
      R"([{"type":"A","params":[]},{"type":"B","params":[{"name":"p","kind":"O","units":"","values":[0]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"OR","units":"","values":[3]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"OR","units":"","values":[{"local":5}]}]}])",
      R"([{"type":"A","params":[{"name":"p","kind":"OR","units":"","values":[{"local":0,"handle":1}]}]}])",
      R"([{"type":"A","params":[],"carried":[0]}])",
      R"([{"type":"A","params":[],"carried":{}}])",
      R"([{"type":"A","params":[],"origin":{}}])",
      R"([{"type":"A","params":[],"origin":[{"name":"p","index":-2}]}])",
  };
  std::vector<std::string> all(std::begin(texts), std::end(texts));
  for (const auto& o : objectTexts) all.push_back(doc(o));
  for (const auto& text : all) {
    SCOPED_TRACE(text);
    EXPECT_OV_ERROR(read(text), Code::Format);
  }
  // Checked once after all texts, so not even the valid first object of a faulty list may have
  // been created.
  EXPECT_EQ(root.counters().created, 0u);
}

TEST(Serialize, DeepNestingIsRefusedWithoutCrashing) {
  OV::Orvane root;
  const OV::DeserializeScope scope(root);
  // A parser that recurses once per bracket could run out of stack at 100000 levels, so the depth
  // has to be limited while parsing.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_OV_ERROR(read(deep), Code::Format);
  // Here the document is well formed and only the Json value is deep: 60 nested arrays are still
  // too many.
  const std::string deepValue =
      doc(R"([{"type":"A","params":[{"name":"j","kind":"J","units":"","values":[)" +
          std::string(60, '[') + std::string(60, ']') + "]}]}]");
  EXPECT_OV_ERROR(read(deepValue), Code::Format);
  EXPECT_EQ(root.counters().created, 0u);

  // The builder refuses a Json value too deep to be read back, and accepts one just within.
  nlohmann::json nested = 1;
  // Wraps the number 1 in 48 arrays, which is accepted and survives the round trip; the check
  // below adds a 49th level and is refused.
  for (int i = 0; i < 48; ++i) nested = nlohmann::json::array({nested});
  const OV::Node o = OV::Builder(root).object("A");
  o.param("j", OV::ParameterType::Json, nested);
  EXPECT_EQ(read(o.object().str()).str(), o.object().str());
  EXPECT_OV_ERROR(o.param("j", OV::ParameterType::Json, nlohmann::json::array({nested})),
                  Code::BadValue);
}

TEST(Serialize, ManyParametersAreReadInLinearTime) {
  OV::Orvane root;
  const OV::DeserializeScope scope(root);
  // Checking each name against all before it took minutes for this text
  // under the sanitizers; a set takes seconds.
  std::string params;
  // Comparing 70000 names in pairs would take about 2.45 billion comparisons, which is what makes
  // a quadratic check show up in the time.
  constexpr int kCount = 70000;
  for (int i = 0; i < kCount; ++i) {
    params += R"({"name":"p)" + std::to_string(i) + R"(","kind":"I","units":"","values":[]},)";
  }
  // Repeats the name p7, so the first read must find a duplicate near the start of the list from
  // its very end.
  const std::string last = R"({"name":"p7","kind":"I","units":"","values":[]})";
  // Taken after the text is built, so the limit covers the two reads and the checks between them.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_OV_ERROR(read(doc(R"([{"type":"A","params":[)" + params + last + "]}]")), Code::Format);
  // Each entry ends in a comma for the one that follows; without the duplicate, the last comma
  // must go or the text would not be JSON.
  params.pop_back();
  const OV::OrvaneObject o = read(doc(R"([{"type":"A","params":[)" + params + "]}]"));
  EXPECT_EQ(root.getParamNames(o.getHandle()).size(), static_cast<std::size_t>(kCount));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(Serialize, HandWrittenTextIsNormalisedOnce) {
  OV::Orvane root;
  const OV::DeserializeScope scope(root);
  // Covers short forms a person might write: 0.1 for a float, infinity as a string, a reference to
  // the object itself as local 0, and null for an empty reference.
  const OV::OrvaneObject o = read(doc(
      R"([{"type":"A","params":[{"name":"f","kind":"F","units":"","values":[0.1,"-inf"]},)"
      R"({"name":"i","kind":"I","units":"","values":[5]},{"name":"r","kind":"OR","units":"","values":[{"local":0},null]}]}])"));
  // The decimal 0.1 is narrowed to float on reading, so the comparison is with 0.1f and not with
  // the double.
  EXPECT_EQ(root.getFloatAt(at(o, "f")), 0.1f);
  EXPECT_TRUE(std::isinf(root.getFloatAt(at(o, "f", 1))));
  EXPECT_EQ(root.getIntAt(at(o, "i")), 5);
  EXPECT_EQ(o.ValueO("r"), o);
  EXPECT_TRUE(o.ValueO("r", 1).isNull());
  // The first writing may differ from the handwritten text, but from then on reading and writing
  // must not change it.
  const std::string once = o.str();
  EXPECT_EQ(read(once).str(), once);
}

}  // namespace
