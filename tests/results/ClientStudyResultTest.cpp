// Client results: the run's case from its selection (none for a GUID naming no option of the
// study), identity, run details, load-case results with extra values, viewables, the document,
// and the study and its added results keeping each other alive.
#include <gtest/gtest.h>

#include <brevant/results/impl/ClientStudyResult.h>
#include <brevant/studies/impl/ClientStudy.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/VariationOptionSelection.h>
#include <ov/ResultBuilder.h>

#include "results/ResultFixtures.h"
#include "studies/ModelFixtures.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::describe;
using Testing::numbers;
using Testing::option;
using Testing::options;
using Testing::thrown;
using Testing::written;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// Thickness (3 values) at the top; Shape with box, and rod and tube that share one Fillet list.
std::shared_ptr<Impl::ClientStudy> study() {
  auto made = std::make_shared<Impl::ClientStudy>();
  made->setGUID("study-guid");
  // One list object serves both rod and tube, so r1 and r2 each occur in two cases. That is what
  // lets the tests check that the first matching case, the one with rod, is taken.
  const auto fillet = options("Fillet", {option("r1"), option("r2")});
  made->addVariation(numbers("Thickness", 3));
  made->addVariation(
      options("Shape", {option("box"), option("rod", {fillet}), option("tube", {fillet})}));
  return made;
}

std::shared_ptr<VariationSelection> chosen(const std::string& guid) {
  return std::make_shared<Impl::VariationOptionSelection>(guid, "run");
}

// Writes each chosen option as parent/list:option, from the outer one inwards. A top-level option
// has an empty parent and so starts with a slash: r2 below rod gives "/Shape:rod rod/Fillet:r2".
std::string selectionsOf(const StudyResult& result) {
  std::string text;
  for (const auto& details : result.getVariationOptionDetails()) {
    text += (text.empty() ? "" : " ") + details->getParentNode() + "/" + details->getNodeType() +
            ":" + details->getId();
  }
  return text;
}

// The iteration count is text, not a number; the test of the local generation details looks for
// this same "30".
OVTaskRunInfo runInfo() {
  OVTaskRunInfo info;
  info.success = true;
  info.threadsUsed = 4;
  info.actualIterations = "30";
  return info;
}

TEST(ClientStudyResultTest, CreatesAResultOnlyForACaseHoldingTheNamedOption) {
  struct Case {
    const char* name;
    std::shared_ptr<VariationSelection> selection;
    const char* expected;  // the result's option details, or "none"
  };
  // The parameter-value selection gives no result even though the study does vary Thickness: the
  // look-up needs an option's composed GUID. An empty list name also fails, because the parts left
  // after dropping it are too few to name an option.
  const std::vector<Case> cases = {
      {"top-level option", chosen("guid-Shape:Shape:box"), "/Shape:box"},
      {"nested option", chosen("guid-Fillet:Fillet:r2"), "/Shape:rod rod/Fillet:r2"},
      {"first of several matching cases", chosen("guid-Fillet:Fillet:r1"),
       "/Shape:rod rod/Fillet:r1"},
      {"four parts", chosen("guid-Shape:Shape:box:more"), "/Shape:box"},
      {"parameter-value selection",
       ParameterValueSelection::create(numbers("Thickness", 3), Value::create(2)), "none"},
      {"empty list name", chosen("guid-Shape::box"), "none"},
      {"option the study lacks", chosen("guid-Shape:Shape:cone"), "none"},
      {"list the study lacks", chosen("guid-Other:Other:box"), "none"},
  };
  const auto owner = study();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both overloads of create must choose the same case, with or without a solver specification.
    // When no case matches they return null, which is reported here as "none", and they don't
    // throw.
    const auto plain = ClientStudyResult::create("g", "run", owner, runInfo(), c.selection);
    const auto solved =
        ClientStudyResult::create("g", "run", owner, runInfo(), OV::Spec(), {}, c.selection);
    EXPECT_EQ(plain ? selectionsOf(*plain) : "none", c.expected);
    EXPECT_EQ(solved ? selectionsOf(*solved) : "none", c.expected);
  }
}

TEST(ClientStudyResultTest, IdentityStateAndTheStudy) {
  const auto owner = study();
  const auto named = ClientStudyResult::create("r-guid", "StudyCase_3", owner, runInfo(),
                                               chosen("guid-Shape:Shape:box"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->getGUID(), "r-guid");
  EXPECT_EQ(named->getName(), "StudyCase_3");
  EXPECT_EQ(named->getStudyGUID(), "study-guid");
  EXPECT_EQ(named->getState(), ResultState::Created);
  EXPECT_TRUE(named->getMessages().empty());
  EXPECT_TRUE(named->getResultSpec().isNull());
  EXPECT_TRUE(named->getLoadCaseResultParameters().empty());

  // An empty GUID asks for a generated one, which must differ between results even when study and
  // selection are the same. A GUID that is given is kept as it stands, as shown above.
  const auto first =
      ClientStudyResult::create("", "a", owner, runInfo(), chosen("guid-Shape:Shape:box"));
  const auto second =
      ClientStudyResult::create("", "b", owner, runInfo(), chosen("guid-Shape:Shape:box"));
  EXPECT_FALSE(first->getGUID().empty());
  EXPECT_NE(first->getGUID(), second->getGUID());
}

TEST(ClientStudyResultTest, LocalGenerationDetailsOnlyWithAClientConfiguration) {
  const auto owner = study();
  const auto selection = chosen("guid-Fillet:Fillet:r2");
  EXPECT_EQ(
      ClientStudyResult::create("g", "n", owner, runInfo(), selection)->getLocalGenerationDetails(),
      nullptr);

  MachineInfo machine;
  machine.osInfo = "Linux";
  const auto configuration = ClientConfiguration::create(machine);
  // The study and the selection are the same as in the call above, so the configuration alone
  // decides whether the details exist. It has to be set before the result is created here.
  owner->setClientConfiguration(configuration);
  const auto details =
      ClientStudyResult::create("g", "n", owner, runInfo(), selection)->getLocalGenerationDetails();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->getClientConfiguration(), configuration);
  EXPECT_EQ(details->getOVTaskRunInfo().actualIterations, "30");
  // This local variable hides the helper function of the same name for the rest of the test. The
  // expected text lists the whole path to the nested option: rod with an empty parent first, then
  // r2 with rod as its parent.
  json written;
  details->toJSON(written);
  EXPECT_EQ(written.at("variationDetails").dump(),
            R"([{"_s11n_class_":"VariationOptionDetails","guid":"guid-Shape","id":"rod",)"
            R"("name":"rod","nodeType":"Shape","parentNode":""},)"
            R"({"_s11n_class_":"VariationOptionDetails","guid":"guid-Fillet","id":"r2",)"
            R"("name":"r2","nodeType":"Fillet","parentNode":"rod"}])");
}

// Two designed parts, so two combined results.
OV::Spec solvedSpec(const OV::ResultBuilder& rb) {
  const auto lc = rb.addLoadCase(1, "L");
  // Each pass adds a part with its own design step and one modal result under the shared load
  // case. The frequencies 1.0 and 2.0 make it visible later which part a result came from.
  for (double frequency : {1.0, 2.0}) {
    const OV::Part part = rb.addPart();
    rb.addPartDesignStep(part);
    rb.addModeShape_v3(rb.addModal(rb.addBodyResults(part, rb.recipe()), lc), frequency);
  }
  return rb.spec();
}

// The unit "kg" sets these values apart from the frequencies in Hz in the described results, for
// example "Mass:D/D(kg)=3.5".
std::shared_ptr<ParameterValue> extra(const std::string& name, double number) {
  return ParameterValue::create(name, OV::ParameterType::Double, "kg", {}, Value::create(number));
}

TEST(ClientStudyResultTest, ExtraValuesGoToEveryCombinedResultAndLaterOnesToTheFirst) {
  OV::Orvane root;
  const OV::ResultBuilder rb(root);
  const OV::Spec spec = solvedSpec(rb);
  const auto mass = extra("Mass", 3.5);
  // The null between the two extra values is skipped, so callers may pass gaps in the list. Mass
  // and Cost keep their order and follow the values that came from the specification.
  const auto result = ClientStudyResult::create("g", "n", study(), runInfo(), spec,
                                                {mass, nullptr, extra("Cost", 2.0)},
                                                chosen("guid-Shape:Shape:box"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getResultSpec(), spec);
  // A value added after creation goes only to the first combined result: Volume appears in entry 1
  // and not in entry 3. Adding null changes nothing.
  result->addResultParameter(extra("Volume", 1.0));
  result->addResultParameter(nullptr);
  // Each part gives its load-case result followed by its combined result, so the combined ones
  // stand at indexes 1 and 3. The extra values never enter the plain load-case results at 0 and 2.
  EXPECT_EQ(describe(result->getLoadCaseResultParameters()),
            (std::vector<std::string>{
                "L@0 Mode_0:D/D(Hz)=1.0",
                "CombinedLoadCase@1 Mode_0:D/D(Hz)=1.0 Mass:D/D(kg)=3.5 Cost:D/D(kg)=2.0"
                " Volume:D/D(kg)=1.0",
                "L@0 Mode_0:D/D(Hz)=2.0",
                "CombinedLoadCase@1 Mode_0:D/D(Hz)=2.0 Mass:D/D(kg)=3.5 Cost:D/D(kg)=2.0"}));
  const auto results = result->getLoadCaseResultParameters();
  // These compare pointers: both combined results hold the caller's own Mass object, not copies,
  // so a change to that object would show in both. Its index is 1 because Mode_0 comes first.
  EXPECT_EQ(results[1]->getParameterValues()[1], mass);
  EXPECT_EQ(results[3]->getParameterValues()[1], mass);
  // Solver results don't move the state on; it stays Created just as for a result without a
  // specification.
  EXPECT_EQ(result->getState(), ResultState::Created);

  const auto plain =
      ClientStudyResult::create("g", "n", study(), runInfo(), chosen("guid-Shape:Shape:box"));
  plain->addResultParameter(extra("Volume", 1.0));  // no combined result: dropped
  EXPECT_TRUE(plain->getLoadCaseResultParameters().empty());
}

TEST(ClientStudyResultTest, ViewablesKeepTheFirstPath) {
  const auto result =
      ClientStudyResult::create("g", "n", study(), runInfo(), chosen("guid-Shape:Shape:box"));
  result->attachViewable("mesh", "/a.obj");
  // A second path under a key already in use is ignored and raises no error, so "/a.obj" stays.
  result->attachViewable("mesh", "/b.obj");
  result->attachViewable("cloud", "/c.ply");
  // The map is ordered by key, which puts "cloud" first although it was attached last.
  EXPECT_EQ(result->getViewables(),
            (std::map<std::string, std::string>{{"cloud", "/c.ply"}, {"mesh", "/a.obj"}}));
}

TEST(ClientStudyResultTest, WritesOnlyItsIdentityAndGenericFieldsAndIsNotReadBack) {
  const auto result = ClientStudyResult::create("g", "StudyCase_0", study(), runInfo(),
                                                chosen("guid-Shape:Shape:box"));
  // State, selections and run details are left out of the document, so it can't serve to restore
  // the result. Generic fields appear only once there is at least one.
  EXPECT_EQ(written(*result).dump(),
            R"({"_s11n_class_":"ClientStudyResult","guid":"g","name":"StudyCase_0"})");
  result->addGenericField("host", 1);
  const json document = written(*result);
  EXPECT_EQ(document.dump(),
            R"({"_s11n_class_":"ClientStudyResult","genericFields":{"host":1},"guid":"g",)"
            R"("name":"StudyCase_0"})");
  // The reader doesn't know this class name, so reading the document back throws instead of giving
  // a partly filled result.
  EXPECT_EQ(thrown([&] { JsonSerializable::fromJSON(document); }),
            "Exception 13: Unknown class: ClientStudyResult");
}

TEST(ClientStudyResultTest, FailuresMakeNoResult) {
  OV::Orvane root;
  const OV::ResultBuilder rb(root);
  const OV::Part part = rb.addPart();
  rb.addPartDesignStep(part);
  rb.addModal(rb.addBodyResults(part, rb.recipe()), rb.addLoadCase(1, "Off", true));
  const auto selection = chosen("guid-Shape:Shape:box");
  // An error raised while the specification is evaluated leaves create unchanged. Null is kept for
  // the single case of a selection that matches nothing, so callers must be ready for both.
  EXPECT_EQ(thrown([&] {
              ClientStudyResult::create("g", "n", study(), runInfo(), rb.spec(), {}, selection);
            }),
            "std::out_of_range: invalid unordered_map<K, T> key");
  // A missing study or selection is a caller's error and throws, unlike a selection that merely
  // finds no case.
  EXPECT_EQ(thrown([&] { ClientStudyResult::create("g", "n", nullptr, runInfo(), selection); }),
            "std::invalid_argument: ClientStudyResult: the study must not be empty");
  EXPECT_EQ(thrown([&] { ClientStudyResult::create("g", "n", study(), runInfo(), nullptr); }),
            "std::invalid_argument: ClientStudyResult: the selection must not be empty");
  // The constructor checks the study itself, so code that bypasses create gets the same error.
  EXPECT_EQ(thrown([&] { Impl::ClientStudyResult("g", "n", nullptr, runInfo(), {}); }),
            "std::invalid_argument: ClientStudyResult: the study must not be empty");
}

TEST(ClientStudyResultTest, CopiesShareTheStudyDetailsAndResults) {
  OV::Orvane root;
  const OV::ResultBuilder rb(root);
  const auto owner = study();
  owner->setClientConfiguration(ClientConfiguration::create(MachineInfo()));
  // Built directly, not through create, because copying and moving need the concrete class. This
  // constructor takes the chosen selections as a list.
  Impl::ClientStudyResult original("g", "n", owner, runInfo(), solvedSpec(rb), {},
                                   {chosen("guid-Shape:Shape:box")});
  original.attachViewable("mesh", "/a.obj");
  const Impl::ClientStudyResult copy(original);
  // Equal shared pointers mean the same object, so this and the next check show that a copy refers
  // to the original's details and results and doesn't duplicate them.
  EXPECT_EQ(copy.getLocalGenerationDetails(), original.getLocalGenerationDetails());
  EXPECT_EQ(copy.getLoadCaseResultParameters(), original.getLoadCaseResultParameters());
  EXPECT_EQ(copy.getStudyGUID(), "study-guid");
  EXPECT_EQ(copy.getViewables(), original.getViewables());
  // Starts with another GUID and no selections, so the checks after the move can only pass if the
  // assignment replaced them. They compare with the copy because the original has been moved from.
  Impl::ClientStudyResult moved("x", "y", owner, runInfo(), {});
  moved = std::move(original);
  EXPECT_EQ(moved.getGUID(), "g");
  EXPECT_EQ(moved.getLoadCaseResultParameters(), copy.getLoadCaseResultParameters());
  EXPECT_EQ(moved.getSelections(), copy.getSelections());
}

// A host study that can let go of its local results: the library has no call for it, but the
// list is open to subclasses.
class ReleasingStudy : public Impl::ClientStudy {
 public:
  // Drops the study's references to its results, which is the one side of the ownership cycle that
  // a subclass can reach.
  void releaseLocalResults() { localResults.clear(); }
};

TEST(ClientStudyResultTest, AStudyAndItsAddedResultKeepEachOtherAliveUntilTheLinkIsBroken) {
  auto owner = std::make_shared<ReleasingStudy>();
  owner->addVariation(options("Shape", {option("box")}));
  auto result =
      ClientStudyResult::create("g", "n", owner, runInfo(), chosen("guid-Shape:Shape:box"));
  ASSERT_NE(result, nullptr);
  // This closes the cycle: the result already holds its study, and now the study's list holds the
  // result. The weak pointers below observe both without adding owners.
  owner->addLocalResult(result);
  const std::weak_ptr<ReleasingStudy> studyLeft = owner;
  const std::weak_ptr<ClientStudyResult> resultLeft = result;
  // With both outside handles gone, only the cycle keeps the two objects alive, so neither is
  // destroyed.
  owner.reset();
  result.reset();
  EXPECT_FALSE(studyLeft.expired());
  EXPECT_FALSE(resultLeft.expired());

  // Broken while holding the study, as a host does before it lets go.
  owner = studyLeft.lock();
  // The list held the last reference to the result, so clearing it destroys the result, which in
  // turn releases the study. The handle in owner keeps the study alive meanwhile; without it the
  // study would be destroyed while its own list is still being cleared.
  owner->releaseLocalResults();
  EXPECT_TRUE(resultLeft.expired());
  // With the result gone, this is the last reference to the study.
  owner.reset();
  EXPECT_TRUE(studyLeft.expired());
}

}  // namespace
}  // namespace Brevant
