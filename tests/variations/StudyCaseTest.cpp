// Study cases and option details: parameter values and details in
// pre-order, application to a copy of a specification, JSON forms.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/foundation/Exception.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/impl/StudyCase.h>
#include <ov/ov.h>

#include "support/LogCapture.h"

namespace Brevant {
namespace {

// The name does not affect the path, so every value made here addresses the thickness of the body
// at index 0. Several of them in one case therefore compete for the same place.
std::shared_ptr<ParameterValue> value(const char* name, double number) {
  return ParameterValue::create(name, OV::ParameterType::Double,
                                {ValueLoc("bodies", 0), ValueLoc("thickness")},
                                Value::create(number));
}

// The tree is an option holding A and B with a child selection for C, followed by a separate
// selection for D. Members are initialised in the order they are declared, so the values must come
// before the selections, and those before the option and the case that use them.
struct Fixture {
  std::shared_ptr<ParameterValue> A = value("A", 1), B = value("B", 2), C = value("C", 3),
                                  D = value("D", 4);
  std::shared_ptr<ParameterValueSelection> cSelection =
      ParameterValueSelection::create("guid-c", "C", C);
  std::shared_ptr<VariationOptionSelection> option =
      VariationOptionSelection::create("L1:Material:steel", "Steel", {A, B}, {cSelection});
  std::shared_ptr<ParameterValueSelection> dSelection =
      ParameterValueSelection::create("guid-d", "D", D);
  std::shared_ptr<StudyCase> studyCase =
      StudyCase::create("case-guid", "StudyCase_0", {option, dSelection});
};

// Flattens each detail to guid|id|name|nodeType|parentNode. Empty fields leave bars side by side,
// so "guid-c||C||Steel" has no id and no node type, and its parent is Steel.
std::vector<std::string> detailLines(const StudyCase& studyCase) {
  std::vector<std::string> lines;
  for (const auto& d : studyCase.getVariationOptionDetails()) {
    lines.push_back(d->getGUID() + "|" + d->getId() + "|" + d->getName() + "|" + d->getNodeType() +
                    "|" + d->getParentNode());
  }
  return lines;
}

TEST(StudyCaseTest, ParameterValuesAndDetailsComeInPreOrder) {
  const Fixture f;
  // An option's own values come first, then those of its child selections, then the next sibling:
  // A, B, C, D. The order matters because applyToSpec lets later values overwrite earlier ones.
  EXPECT_EQ(f.studyCase->getParameterValues(),
            (std::vector<std::shared_ptr<ParameterValue>>{f.A, f.B, f.C, f.D}));
  // The option's GUID L1:Material:steel is split at the colons into guid L1, node type Material
  // and id steel. The parent is the name of the enclosing option, and is empty at the top level.
  EXPECT_EQ(
      detailLines(*f.studyCase),
      (std::vector<std::string>{"L1|steel|Steel|Material|", "guid-c||C||Steel", "guid-d||D||"}));
}

TEST(StudyCaseTest, DetailsOfComposedGUIDsWithMissingOrEmptyParts) {
  const auto child = ParameterValueSelection::create("g", "child", value("x", 1));
  struct Case {
    const char* guid;
    std::vector<std::string> expected;
  };
  // Empty parts are skipped, so L1::Material:steel still gives three, and a fourth part is
  // ignored. With fewer than three, as in a:b or an empty GUID, the option gets no line of its
  // own, yet its child is still listed with Opt as parent.
  const std::vector<Case> cases = {
      {"a:b", {"g||child||Opt"}},
      {"L1::Material:steel", {"L1|steel|Opt|Material|", "g||child||Opt"}},
      {"L1:Material:steel:extra", {"L1|steel|Opt|Material|", "g||child||Opt"}},
      {"", {"g||child||Opt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    const auto option = VariationOptionSelection::create(c.guid, "Opt", {}, {child});
    EXPECT_EQ(detailLines(*StudyCase::create("g", "n", {option})), c.expected);
  }
}

TEST(StudyCaseTest, CreateDropsEmptySelectionsAndKeepsGivenIdentity) {
  const Fixture f;
  // The null selection is left out, giving two from three, while the empty GUID and name are kept
  // as given; only the default constructor below generates a GUID.
  const auto made = StudyCase::create("", "", {f.option, nullptr, f.dSelection});
  EXPECT_EQ(made->getSelections().size(), 2u);
  EXPECT_EQ(made->getGUID(), "");
  Impl::StudyCase empty;
  EXPECT_FALSE(empty.getGUID().empty());
  empty.addSelection(nullptr);
  EXPECT_TRUE(empty.getSelections().empty());
  EXPECT_TRUE(empty.getParameterValues().empty());
  EXPECT_TRUE(empty.getVariationOptionDetails().empty());
}

TEST(StudyCaseTest, ASubclassKeepsTheGivenIdentity) {
  // A derived class hands its GUID and name to the base constructor, and both must arrive
  // unchanged, with no generated GUID in their place.
  struct Derived : Impl::StudyCase {
    Derived() : Impl::StudyCase("given-guid", "given-name", {}) {}
  };
  const Derived derived;
  EXPECT_EQ(derived.getGUID(), "given-guid");
  EXPECT_EQ(derived.getName(), "given-name");
  const Impl::StudyCase direct("", "n", {});
  EXPECT_EQ(direct.getGUID(), "");
}

// The builder refers to root, and spec and part are made through the builder, so the order of
// these members must not change. Each test gets a fresh instance with one body of thickness 0.5.
class ApplyToSpecTest : public ::testing::Test {
 protected:
  OV::Orvane root;
  OV::Builder builder{root};
  OV::Spec spec = builder.makeSpec();
  OV::Node part = builder.on(spec).add("bodies", "Part").param("thickness", 0.5, "mm");

  // Looks up the body at index 0 below the given specification, then reads its thickness, so the
  // same helper serves the original and a clone.
  double thicknessIn(const OV::Spec& s) const {
    const OV::Handle p = root.getObjectAt(orv3_1::ValueLoc(s.getHandle(), "bodies", 0));
    return root.getValueAt(orv3_1::ValueLoc(p, "thickness", 0)).get<double>();
  }
};

TEST_F(ApplyToSpecTest, WritesValuesInOrderIntoACloneAndLeavesTheSpecification) {
  const Fixture f;
  const OV::Spec applied = f.studyCase->applyToSpec(spec);
  EXPECT_NE(applied.getHandle(), spec.getHandle());
  EXPECT_EQ(thicknessIn(applied), 4.0);  // the last value for the same place stays
  EXPECT_EQ(thicknessIn(spec), 0.5);
  // The clone belongs to the caller, who must destroy it once it is no longer needed.
  applied.destroy();

  // A case without selections writes nothing, so the result has the original thickness, and it
  // must be destroyed just the same.
  const OV::Spec unchanged = StudyCase::create("g", "n", {})->applyToSpec(spec);
  EXPECT_EQ(thicknessIn(unchanged), 0.5);
  unchanged.destroy();
}

TEST_F(ApplyToSpecTest, AFailingWriteReleasesTheClone) {
  // The specification has a single body, so index 9 does not exist and the write throws
  // out_of_range.
  const auto bad =
      ParameterValue::create("bad", OV::ParameterType::Double,
                             {ValueLoc("bodies", 9), ValueLoc("thickness")}, Value::create(1.0));
  const auto studyCase =
      StudyCase::create("g", "n", {ParameterValueSelection::create("g", "bad", bad)});
  // The count is taken before the call because a throwing applyToSpec returns no handle: the
  // caller could not destroy the clone, so the function itself must. An unchanged count shows that
  // it did.
  const auto live = root.counters().live;
  EXPECT_THROW(studyCase->applyToSpec(spec), std::out_of_range);
  EXPECT_EQ(root.counters().live, live);

  // A selection may be created without a parameter value; the error appears only on application,
  // and no live object may remain then either.
  const auto empty =
      StudyCase::create("g", "n", {ParameterValueSelection::create("g", "e", nullptr)});
  EXPECT_THROW(empty->applyToSpec(spec), std::invalid_argument);
  EXPECT_EQ(root.counters().live, live);
}

TEST(StudyCaseTest, JsonRoundTripAndExactText) {
  const auto studyCase = StudyCase::create(
      "case-guid", "StudyCase_0",
      {ParameterValueSelection::create(
          "sel-guid", "A",
          ParameterValue::create("A", OV::ParameterType::Int, {ValueLoc("a")}, Value::create(1)))});
  studyCase->addGenericField("note", "x");
  std::ostringstream out;
  Impl::serialize(out, studyCase);
  json document;
  studyCase->toJSON(document);
  EXPECT_EQ(document.at("selections").size(), 1u);
  EXPECT_EQ(document.at("genericFields"), json({{"note", "x"}}));
  // These 40 characters fix the stream layout, an indent of four spaces with the class name first,
  // in contrast to the compact text of dump.
  EXPECT_EQ(out.str().substr(0, 40), "{\n    \"_s11n_class_\": \"StudyCase\",\n    \"");

  std::istringstream in(out.str());
  std::shared_ptr<StudyCase> back;
  Impl::deserialize(in, back);
  ASSERT_NE(back, nullptr);
  std::ostringstream again;
  Impl::serialize(again, back);
  // Writing the case that was read back must reproduce the whole text, so a field lost on reading
  // would show up as a difference.
  EXPECT_EQ(again.str(), out.str());
}

TEST(StudyCaseTest, ReadingDropsOtherClassesAndWrapsUnknownOnes) {
  const std::string valueDoc = R"({"_s11n_class_":"Value","orvaneType":"","primVal":1,"type":"I"})";
  // create already knows its class, so the document needs no _s11n_class_ field. The Value among
  // the selections is readable but of another class, and is dropped.
  const auto read =
      StudyCase::create(json::parse(R"({"name":"n","guid":"g","selections":[)" + valueDoc + "]}"));
  EXPECT_TRUE(read->getSelections().empty());

  Testing::LogCapture log;
  try {
    JsonSerializable::fromJSON(
        json::parse(R"({"_s11n_class_":"StudyCase","name":"n","guid":"g","selections":[)" +
                    valueDoc + R"(,{"_s11n_class_":"ClientStudyResult"}]})"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "For Class: StudyCase Error: Unknown class: ClientStudyResult");
  }
  // The inner element fails first and is logged with its bare message; the enclosing StudyCase
  // then adds its class name and logs again, so one bad element leaves two entries, innermost
  // first.
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{
                "JsonSerializable::fromJSON :Unknown class: ClientStudyResult",
                "JsonSerializable::fromJSON :For Class: StudyCase Error: Unknown class: "
                "ClientStudyResult"}));
  try {
    // Called directly, create lets the json library's type_error through without the class prefix
    // that fromJSON adds.
    StudyCase::create(json::parse(R"({"name":"n","guid":"g","selections":{}})"));
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be array, but is object");
  }
}

TEST(VariationOptionDetailsTest, JsonTextAndList) {
  const auto details = VariationOptionDetails::create("L1", "steel", "Steel", "Material", "");
  json document;
  details->toJSON(document);
  EXPECT_EQ(document.dump(),
            R"({"_s11n_class_":"VariationOptionDetails","guid":"L1","id":"steel","name":"Steel",)"
            R"("nodeType":"Material","parentNode":""})");
  std::ostringstream out;
  Impl::serialize(out, std::vector<std::shared_ptr<VariationOptionDetails>>{details});
  std::istringstream in(out.str());
  std::vector<std::shared_ptr<VariationOptionDetails>> back;
  Impl::deserialize(in, back);
  ASSERT_EQ(back.size(), 1u);
  json again;
  back[0]->toJSON(again);
  EXPECT_EQ(again, document);
  // The document lacks only parentNode. The key is required even though its value may be an empty
  // text, as in the details above.
  EXPECT_THROW(VariationOptionDetails::create(
                   json::parse(R"({"name":"n","guid":"g","id":"i","nodeType":"t"})")),
               json::out_of_range);
}

}  // namespace
}  // namespace Brevant
