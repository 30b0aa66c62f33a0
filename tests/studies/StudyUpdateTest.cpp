// The study update: what it takes from its cloud study, how a change finds
// its variation (top level first, then depth first), what each variation and
// option change does and records, change types, set-up changes, callback
// errors, trees that contain themselves, and its JSON.
#include <gtest/gtest.h>

#include <sstream>

#include <brevant/studies/ClientConfiguration.h>
#include <brevant/studies/Streams.h>
#include <brevant/studies/impl/StudyUpdate.h>
#include <brevant/variations/StudyCase.h>
#include <ov/Builder.h>
#include <ov/ov.h>

#include "studies/TestCloudStudy.h"
#include "studies/UpdateFixtures.h"

namespace Brevant {
namespace {

using Testing::answering;
using Testing::describeRecords;
using Testing::describeTree;
using Testing::makeModel;
using Testing::optionValue;
using Testing::parameterList;
using Testing::sampleClientVersion;
using Testing::sampleOrvaneVersion;
using Testing::SampleTree;
using Testing::TestCloudStudy;
using Testing::thrown;
using Testing::VariationList;
using Testing::written;

using Texts = std::vector<std::string>;
using OptionPtr = std::shared_ptr<VariationOption>;

// Read it as top-level elements separated by spaces. A list is written name[options], and an
// option as its ID, the number of its parameter values in braces, and its dependent variations in
// parentheses. So `a{0}:(p2a hole[...])` is option a with no values, holding p2a and the nested
// list hole. Both p2a and p2b have the GUID P2, which lets the tests tell which of two matches a
// search takes.
const char* const kSampleShape = "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4";

/// A cloud study whose variations are the sample tree, and an update on it.
struct Bound {
  // The tree shares its objects with the study and the update, so a test can pass `tree.hole` to a
  // change and afterwards look at the same object through `tree`.
  SampleTree tree;
  std::shared_ptr<TestCloudStudy> study = TestCloudStudy::make();
  std::shared_ptr<StudyUpdate> update;

  Bound() {
    // The top-level list is captured once, here. Later edits to objects inside the tree are still
    // seen, because the list holds pointers to them.
    study->onFetchVariations = [top = tree.top()] { return answering(top); };
    update = study->startUpdate();
  }
  // The interface lacks some calls the tests need, such as setting the state GUID. Casting to a
  // reference throws `std::bad_cast` on a wrong type instead of giving a null to dereference.
  Impl::StudyUpdate& impl() const { return dynamic_cast<Impl::StudyUpdate&>(*update); }
  std::string shape() const { return describeTree(update->getVariations()); }
  // Counts how often the cloud study was asked for its variations, which shows whether a change
  // filled the working copy and whether the study's cache answered.
  int fetches() const { return study->counts->variations; }
};

/// Every record the update holds, by list.
struct Records {
  // An entry reads list GUID, option ID, option name, list name, then the name of the option that
  // holds the list, separated by bars. `L2|z|Z|hole|A` is option z in list L2, which sits under
  // the option named A. The last part is empty for a top-level list.
  Texts added;
  Texts updated;
  Texts removed;
};

// Compares whole lists, so order and repeats count, and a list left out of `expected` must be
// empty. Passing `{}` therefore states that no option record of any kind was made.
void expectRecords(const StudyUpdate& update, const Records& expected) {
  EXPECT_EQ(describeRecords(update.getAddedVariationOptions()), expected.added);
  EXPECT_EQ(describeRecords(update.getUpdatedVariationOptions()), expected.updated);
  EXPECT_EQ(describeRecords(update.getRemovedVariationOptions()), expected.removed);
}

// Lets two client versions be compared through the JSON they write, so a mismatch shows up as
// differing documents.
json clientVersionDocument(const ClientVersionInfo& version) {
  json document;
  to_json(document, version);
  return document;
}

// Takes the pointer as it is and passes it on, so a null reaches `Impl::serialize`, which the last
// test relies on.
std::string streamed(const std::shared_ptr<StudyUpdate>& update) {
  std::ostringstream os;
  Impl::serialize(os, update);
  return os.str();
}

TEST(StudyUpdateTest, AFreshUpdateTakesTheCloudStudysSetUpAndNothingElse) {
  // Two unit systems are tried so that a fixed default in the update could not pass for the cloud
  // study's value.
  for (StudyUnitsSystem units : {StudyUnitsSystem::SI_UNITS, StudyUnitsSystem::NONE_UNITS}) {
    SCOPED_TRACE(static_cast<int>(units));
    const auto study = TestCloudStudy::make(units);
    const auto update = study->startUpdate();
    EXPECT_EQ(update->getCloudStudy(), study);
    EXPECT_EQ(update->getGUID(), "C1");
    EXPECT_EQ(update->getName(), "Wing");
    EXPECT_EQ(update->getAnalysisTypes(), (Texts{"static", "modal"}));
    EXPECT_EQ(update->getOrvaneVersion(), sampleOrvaneVersion());
    EXPECT_EQ(clientVersionDocument(update->getClientVersion()),
              clientVersionDocument(sampleClientVersion()));
    EXPECT_EQ(update->getUnitsSystem(), units);
    // The update gets a state GUID of its own, while the cloud study's is "cs1". As it is not
    // known beforehand, tests that compare whole documents set it to a fixed value first.
    EXPECT_FALSE(update->getStateGUID().empty());
    EXPECT_NE(update->getStateGUID(), "cs1");
    // The cloud study does carry a tag, k with value v, so this shows that tags are not taken over
    // along with the name and versions.
    EXPECT_TRUE(update->getCompatibilityTags().empty());
    EXPECT_TRUE(update->getGenericFields().empty());
    EXPECT_EQ(update->getModel(), nullptr);
    EXPECT_TRUE(update->getSpec().isNull());
    EXPECT_EQ(update->getClientConfiguration(), nullptr);
    EXPECT_TRUE(update->getChangeTypes().empty());
    EXPECT_FALSE(update->isFundamentalChange());
    EXPECT_FALSE(update->isUnitSystemUpdated());
    EXPECT_FALSE(update->isClientVersionInfoUpdated());
    EXPECT_FALSE(update->isOVVersionUpdated());
    EXPECT_EQ(update->getDetailedChangeInfo(), "");
    EXPECT_TRUE(update->getUpdatedVariations().empty());
    EXPECT_TRUE(update->getRemovedVariations().empty());
    expectRecords(*update, {});
    // Reading the variations of an untouched update gives an empty list. The working copy is
    // filled by the first change, not by a getter.
    EXPECT_TRUE(update->getVariations().empty());
    // Checked last so that it covers the getters above: none of them may cause a fetch.
    EXPECT_EQ(study->counts->variations, 0);
  }
}

TEST(StudyUpdateTest, ANullCloudStudyIsRefused) {
  // `thrown` gives the exception's type and message as one text, so both are pinned here.
  EXPECT_EQ(thrown([] { Impl::StudyUpdate update(nullptr); }),
            "std::invalid_argument: StudyUpdate: an update needs a cloud study, not null");
}

TEST(StudyUpdateTest, ChangesReachTheCloudStudysObjectsAndEveryOtherUpdate) {
  Bound bound;
  // The first change makes the update fetch the variations. Option x is then taken out of the hole
  // list object itself, which the cloud study and later updates also point to.
  bound.update->removeVariationOption(bound.tree.hole, {bound.tree.x});
  EXPECT_EQ(bound.fetches(), 1);
  const auto second = bound.study->startUpdate();
  // p4 is already last, so moving it to the end leaves the order alone. The call is here to make
  // the second update fill its working copy, which it does from the cloud study's cache: the count
  // stays at 1.
  second->updateVariation(bound.tree.p4);
  EXPECT_EQ(bound.fetches(), 1);
  EXPECT_EQ(describeTree(second->getVariations()),
            "p1 shape[a{0}:(p2a hole[y{0}:(p3)]) b{0}:(p2b)] p4");
  // Identity, not just equal content: both lists point to the very object the fixture made.
  // Copying variations when the working copy is filled would break this.
  EXPECT_EQ(second->getVariations()[1], bound.tree.shape);
  EXPECT_EQ(bound.study->getVariations()[1], bound.tree.shape);
}

// The variation a change looks for, and what updating or removing it does.
TEST(StudyUpdateTest, UpdateAndRemoveVariationFindTheFirstElementInSearchOrder) {
  // `prepare` adds duplicates to the tree before the change, `pick` gives the argument, and
  // `recorded` holds the GUIDs expected in the list that `remove` selects, updated or removed.
  struct Case {
    const char* name;
    std::function<void(SampleTree&)> prepare;
    std::function<std::shared_ptr<StudyVariation>(SampleTree&)> pick;
    bool remove;
    const char* shape;
    Texts recorded;
  };
  const auto nothing = [](SampleTree&) {};
  // The search compares GUIDs, not objects. For P2 it passes P1, L1 and P4 at the top level,
  // enters option a of L1 and stops at p2a, so p2b in option b is untouched. For P3 it goes
  // through a, hole and y before it looks at b, which is why p3b stays. An update at the top level
  // takes the old element out and appends the new one, while a nested update swaps in place.
  const Case cases[] = {
      {"updating a top-level variation moves it to the end",
       nothing,
       [](SampleTree& t) { return t.p1; },
       false,
       "shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4 p1",
       {"P1"}},
      {"another object with a top-level GUID takes its place at the end",
       nothing,
       [](SampleTree&) { return parameterList("P1", "p1new"); },
       false,
       "shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4 p1new",
       {"P1"}},
      {"updating a nested variation keeps its place",
       nothing,
       [](SampleTree&) { return parameterList("P3", "p3new"); },
       false,
       "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3new)]) b{0}:(p2b)] p4",
       {"P3"}},
      {"only the first option in search order that holds the GUID is changed",
       nothing,
       [](SampleTree&) { return parameterList("P2", "p2new"); },
       false,
       "p1 shape[a{0}:(p2new hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4",
       {"P2"}},
      {"every dependent with the GUID in that option is replaced",
       [](SampleTree& t) { t.a->addDependentVariation(parameterList("P2", "p2c")); },
       [](SampleTree&) { return parameterList("P2", "p2new"); },
       false,
       "p1 shape[a{0}:(p2new hole[x{0}:() y{0}:(p3)] p2new) b{0}:(p2b)] p4",
       {"P2"}},
      {"the top level is searched before anything nested",
       [](SampleTree& t) { t.x->addDependentVariation(parameterList("P4", "p4nested")); },
       [](SampleTree&) { return parameterList("P4", "p4new"); },
       false,
       "p1 shape[a{0}:(p2a hole[x{0}:(p4nested) y{0}:(p3)]) b{0}:(p2b)] p4new",
       {"P4"}},
      {"an option's own variations are tried before those below them",
       [](SampleTree& t) { t.x->addDependentVariation(parameterList("P2", "p2deep")); },
       [](SampleTree&) { return parameterList("P2", "p2new"); },
       false,
       "p1 shape[a{0}:(p2new hole[x{0}:(p2deep) y{0}:(p3)]) b{0}:(p2b)] p4",
       {"P2"}},
      {"a whole option is searched before the next option",
       [](SampleTree& t) { t.b->addDependentVariation(parameterList("P3", "p3b")); },
       [](SampleTree&) { return parameterList("P3", "p3new"); },
       false,
       "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3new)]) b{0}:(p2b p3b)] p4",
       {"P3"}},
      {"updating a variation found nowhere changes and records nothing",
       nothing,
       [](SampleTree&) { return parameterList("P9", "p9"); },
       false,
       kSampleShape,
       {}},
      {"removing a top-level variation",
       nothing,
       [](SampleTree& t) { return t.p4; },
       true,
       "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)]",
       {"P4"}},
      {"removing a top-level option list",
       nothing,
       [](SampleTree& t) { return t.shape; },
       true,
       "p1 p4",
       {"L1"}},
      {"removing a nested variation removes only the first in search order",
       nothing,
       [](SampleTree&) { return parameterList("P2", "any"); },
       true,
       "p1 shape[a{0}:(hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4",
       {"P2"}},
      {"removing from an option removes only its first with the GUID",
       [](SampleTree& t) { t.y->addDependentVariation(parameterList("P3", "p3c")); },
       [](SampleTree&) { return parameterList("P3", "any"); },
       true,
       "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3c)]) b{0}:(p2b)] p4",
       {"P3"}},
      {"removing a variation found nowhere changes and records nothing",
       nothing,
       [](SampleTree&) { return parameterList("P9", "p9"); },
       true,
       kSampleShape,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes edit the tree's objects in place, so sharing one fixture between cases would carry
    // one case's edits into the next.
    Bound bound;
    c.prepare(bound.tree);
    const auto variation = c.pick(bound.tree);
    if (c.remove) {
      bound.update->removeVariation(variation);
    } else {
      bound.update->updateVariation(variation);
    }
    EXPECT_EQ(bound.shape(), c.shape);
    const Texts updated = bound.update->getUpdatedVariationGUIDs();
    const Texts removed = bound.update->getRemovedVariationGUIDs();
    // Exactly one GUID is recorded when the variation is found, even if several dependents were
    // replaced, and none when it is not found.
    EXPECT_EQ(c.remove ? removed : updated, c.recorded);
    // An update must not show up among the removals, nor a removal among the updates.
    EXPECT_TRUE((c.remove ? updated : removed).empty());
    const auto objects =
        c.remove ? bound.update->getRemovedVariations() : bound.update->getUpdatedVariations();
    // What is recorded is the object passed in, not the one found in the tree. Updating with p1new
    // records p1new, and removing P2 through the stand-alone list named "any" records that list.
    for (const auto& object : objects) EXPECT_EQ(object, variation);
    // Variation changes and option changes are kept in separate records, so a variation change
    // leaves these three lists empty.
    expectRecords(*bound.update, {});
  }
}

TEST(StudyUpdateTest, OnlyTheFirstTopLevelElementWithTheGUIDIsRemoved) {
  Bound bound;
  // Gives the top level two elements with the GUID P1: p1 at the front and p1bis at the end.
  bound.update->addVariation(parameterList("P1", "p1bis"));
  bound.update->removeVariation(bound.tree.p1);
  // The same argument now removes p1bis, because p1 is already gone and only the GUID is matched.
  // Had the first call removed both, this one would find nothing and P1 would be recorded once.
  bound.update->removeVariation(bound.tree.p1);
  EXPECT_EQ(bound.shape(), "shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4");
  EXPECT_EQ(bound.update->getRemovedVariationGUIDs(), (Texts{"P1", "P1"}));
}

// Option changes: the list they act on, what they change and what they record.
TEST(StudyUpdateTest, OptionChangesEditTheListTheyFindAndRecordTheOptions) {
  // `act` receives the implementation class, since the cases also use the overload that takes a
  // match and an updater. `shape` and `records` are checked separately because an edit can change
  // the tree without a record, and the reverse.
  struct Case {
    const char* name;
    std::function<void(SampleTree&)> prepare;
    std::function<void(Impl::StudyUpdate&, SampleTree&)> act;
    const char* shape;
    Records records;
  };
  const auto nothing = [](SampleTree&) {};
  // The options made here have no values or dependents, so one that replaces a filled option shows
  // up in the shape as `{0}:()`.
  const auto option = [](const char* id, const char* name) {
    return VariationOption::create(id, name, "", "");
  };
  const auto always = [](const std::shared_ptr<ParameterValue>&) { return true; };
  const auto never = [](const std::shared_ptr<ParameterValue>&) { return false; };
  // Where the list stands decides its place afterwards: one found at the top level moves to the
  // end, even for an option change, while a nested one stays where it is. That is why changes to
  // `t.shape` expect `p1 p4 shape[...]` and changes to `t.hole` keep the sample order.
  const Case cases[] = {
      {"adding to a top-level list, which moves to the end",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // The null between the two options is skipped, so c and d are appended in the order given
         // and two records are made, not three.
         u.addVariationOption(t.shape, {option("c", "C"), nullptr, option("d", "D")});
       },
       "p1 p4 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b) c{0}:() d{0}:()]",
       {{"L1|c|C|shape|", "L1|d|D|shape|"}, {}, {}}},
      {"adding to a nested list names the option holding it",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // hole lies under option a, whose name is A. The record's last part is that name, not the
         // ID.
         u.addVariationOption(t.hole, {option("z", "Z")});
       },
       "p1 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3) z{0}:()]) b{0}:(p2b)] p4",
       {{"L2|z|Z|hole|A"}, {}, {}}},
      {"updating by ID records the replaced option",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // The record keeps the old option's name, A, while the list now holds A2. The replacement
         // brings its own dependents, here none, so p2a and the whole hole list disappear from the
         // tree with the old option.
         u.updateVariationOption(t.shape, {option("a", "A2")});
       },
       "p1 p4 shape[a{0}:() b{0}:(p2b)]",
       {{}, {"L1|a|A|shape|"}, {}}},
      {"updating replaces every option with the ID",
       [&](SampleTree& t) { t.shape->addOption(option("b", "B2")); },
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // `prepare` has given shape a second option with the ID b. Both are replaced by B3, and
         // the records name the two old ones, B and B2, in list order. The null is skipped.
         u.updateVariationOption(t.shape, {nullptr, option("b", "B3")});
       },
       "p1 p4 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:() b{0}:()]",
       {{}, {"L1|b|B|shape|", "L1|b|B2|shape|"}, {}}},
      {"updating with an ID the list lacks adds and records nothing",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // hole has only x and y, so q matches nothing. An update never falls back to adding the
         // option.
         u.updateVariationOption(t.hole, {option("q", "Q")});
       },
       kSampleShape,
       {}},
      {"updating through match and updater records the options given a replacement",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // The match accepts both a and b, yet only b is recorded: an option counts as updated
         // when the updater gives a replacement for it.
         u.updateVariationOption(
             t.shape, [](const OptionPtr&) { return true; },
             [&](const OptionPtr& old) {
               // A null result keeps the old option in its place, as happens to a here.
               return old->getID() == "b" ? VariationOption::create("b", "B2", "", "") : nullptr;
             });
       },
       "p1 p4 shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:()]",
       {{}, {"L1|b|B|shape|"}, {}}},
      {"adding values to the option with the ID records the option found",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // The option passed in serves only for its ID, y. The values go to the option in the
         // list, and the record carries that option's name, Y. The null value is skipped, so v and
         // w bring the count from 0 to 2.
         u.addParameterValue(t.hole, option("y", "other name"),
                             {optionValue("v", 1), nullptr, optionValue("w", 2)});
       },
       "p1 shape[a{0}:(p2a hole[x{0}:() y{2}:(p3)]) b{0}:(p2b)] p4",
       {{}, {"L2|y|Y|hole|A"}, {}}},
      {"adding no values still records the option found",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) { u.addParameterValue(t.hole, t.x, {}); },
       kSampleShape,
       {{}, {"L2|x|X|hole|A"}, {}}},
      {"adding values to an ID the list lacks records nothing",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // Without an option q in the list there is nowhere to put the value, so the option passed
         // in is not added either.
         u.addParameterValue(t.hole, option("q", "Q"), {optionValue("v", 1)});
       },
       kSampleShape,
       {}},
      {"removing a matching value records the option",
       [](SampleTree& t) { t.x->addParameterValue(optionValue("v", 1)); },
       [&](Impl::StudyUpdate& u, SampleTree& t) { u.removeParameterValue(t.hole, t.x, always); },
       kSampleShape,
       {{}, {"L2|x|X|hole|A"}, {}}},
      {"removing no value records nothing",
       [](SampleTree& t) { t.x->addParameterValue(optionValue("v", 1)); },
       [&](Impl::StudyUpdate& u, SampleTree& t) { u.removeParameterValue(t.hole, t.x, never); },
       "p1 shape[a{0}:(p2a hole[x{1}:() y{0}:(p3)]) b{0}:(p2b)] p4",
       {}},
      {"removing options records each one given, held or not",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) {
         // Records follow the arguments, not what was in the list. a is given twice and q was
         // never held, yet three records result while only a leaves the list. The null gives no
         // record.
         u.removeVariationOption(t.shape, {t.a, nullptr, t.a, option("q", "Q")});
       },
       "p1 p4 shape[b{0}:(p2b)]",
       {{}, {}, {"L1|a|A|shape|", "L1|a|A|shape|", "L1|q|Q|shape|"}}},
      {"removing an option of a nested list",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) { u.removeVariationOption(t.hole, {t.x}); },
       "p1 shape[a{0}:(p2a hole[y{0}:(p3)]) b{0}:(p2b)] p4",
       {{}, {}, {"L2|x|X|hole|A"}}},
      {"an option change on a parameter variation moves it and records nothing",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree& t) { u.addVariationOption(t.p1, {option("c", "C")}); },
       "shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b)] p4 p1",
       {}},
      {"an option change on a list found nowhere changes and records nothing",
       nothing,
       [&](Impl::StudyUpdate& u, SampleTree&) {
         // No element in the tree has the GUID L9, so neither the list nor the option ends up in
         // the working copy.
         u.addVariationOption(VariationOptionList::create("L9", "none", {}, "", ""),
                              {option("c", "C")});
       },
       kSampleShape,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound bound;
    // Must come before `act`, as it sets up the values or the duplicate option that the change is
    // to meet.
    c.prepare(bound.tree);
    c.act(bound.impl(), bound.tree);
    EXPECT_EQ(bound.shape(), c.shape);
    expectRecords(*bound.update, c.records);
    // An option change is not also recorded as a change to its variation, even when the list was
    // moved to the end.
    EXPECT_TRUE(bound.update->getUpdatedVariations().empty());
    EXPECT_TRUE(bound.update->getRemovedVariations().empty());
  }
}

TEST(StudyUpdateTest, AnotherObjectWithAListsGUIDTakesItsPlaceWhileTheOldListIsEdited) {
  Bound bound;
  const auto copy = VariationOptionList::create("L1", "shapeCopy", {}, "", "");
  // The argument shares only its GUID with the list in the tree. Its place in the working copy and
  // the edit itself are two steps that act on different objects here.
  bound.update->addVariationOption(copy, {VariationOption::create("c", "C", "", "")});
  // The copy stands at the end without option c, since the edit went to the list that was found.
  EXPECT_EQ(bound.shape(), "p1 p4 shapeCopy[]");
  // Reached through the fixture, because the old list is no longer in the update's tree.
  EXPECT_EQ(describeTree({bound.tree.shape}),
            "shape[a{0}:(p2a hole[x{0}:() y{0}:(p3)]) b{0}:(p2b) c{0}:()]");
  // The fourth part is shape, not shapeCopy: the record too is made from the old list.
  expectRecords(*bound.update, {{"L1|c|C|shape|"}, {}, {}});
}

TEST(StudyUpdateTest, NullArgumentsAreIgnoredWithoutFetching) {
  struct Case {
    const char* name;
    std::function<void(Impl::StudyUpdate&, SampleTree&)> act;
  };
  const auto any = [](const std::shared_ptr<ParameterValue>&) { return true; };
  // The other arguments are usable in these cases, so the one null is what stops the call. An
  // empty predicate for `removeParameterValue` belongs here as well, whereas an empty match or
  // updater for `updateVariationOption` is not ignored and fails when called.
  const Case cases[] = {
      {"updateVariation", [](Impl::StudyUpdate& u, SampleTree&) { u.updateVariation(nullptr); }},
      {"removeVariation", [](Impl::StudyUpdate& u, SampleTree&) { u.removeVariation(nullptr); }},
      {"addVariation", [](Impl::StudyUpdate& u, SampleTree&) { u.addVariation(nullptr); }},
      {"addVariationOption",
       [](Impl::StudyUpdate& u, SampleTree& t) { u.addVariationOption(nullptr, {t.a}); }},
      {"updateVariationOption",
       [](Impl::StudyUpdate& u, SampleTree& t) { u.updateVariationOption(nullptr, {t.a}); }},
      {"updateVariationOption with an updater",
       [](Impl::StudyUpdate& u, SampleTree&) {
         u.updateVariationOption(
             nullptr, [](const OptionPtr&) { return true; },
             [](const OptionPtr& old) { return old; });
       }},
      {"removeVariationOption",
       [](Impl::StudyUpdate& u, SampleTree& t) { u.removeVariationOption(nullptr, {t.a}); }},
      {"addParameterValue without a variation",
       [](Impl::StudyUpdate& u, SampleTree& t) {
         u.addParameterValue(nullptr, t.a, {optionValue("v", 1)});
       }},
      {"addParameterValue without an option",
       [](Impl::StudyUpdate& u, SampleTree& t) {
         u.addParameterValue(t.shape, nullptr, {optionValue("v", 1)});
       }},
      {"removeParameterValue without a variation",
       [any](Impl::StudyUpdate& u, SampleTree& t) { u.removeParameterValue(nullptr, t.a, any); }},
      {"removeParameterValue without an option",
       [any](Impl::StudyUpdate& u, SampleTree& t) {
         u.removeParameterValue(t.shape, nullptr, any);
       }},
      {"removeParameterValue without a predicate",
       [](Impl::StudyUpdate& u, SampleTree& t) { u.removeParameterValue(t.shape, t.a, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound bound;
    c.act(bound.impl(), bound.tree);
    // The null check has to come before the working copy is filled, or a call that does nothing
    // would still cost a fetch.
    EXPECT_EQ(bound.fetches(), 0);
    EXPECT_TRUE(bound.update->getVariations().empty());
    EXPECT_TRUE(bound.update->getUpdatedVariations().empty());
    EXPECT_TRUE(bound.update->getRemovedVariations().empty());
    expectRecords(*bound.update, {});
  }
}

TEST(StudyUpdateTest, AddVariationFillsTheWorkingCopyAppendsAndRecordsNothing) {
  Bound bound;
  // Appending needs the cloud study's variations in front of the new one, so this first change
  // fetches them.
  bound.update->addVariation(parameterList("P9", "p9"));
  EXPECT_EQ(bound.fetches(), 1);
  EXPECT_EQ(bound.shape(), std::string(kSampleShape) + " p9");
  EXPECT_TRUE(bound.update->getUpdatedVariations().empty());
  expectRecords(*bound.update, {});
  // The client study's own list stays empty; the cloud study's cache is a list of its own.
  EXPECT_TRUE(bound.impl().Impl::ClientStudy::getVariations().empty());
  // The new variation was appended to the update's list only. The objects are shared between the
  // two lists, but the lists are not.
  EXPECT_EQ(describeTree(bound.study->getVariations()), kSampleShape);
  // Cases come from the working copy, p9 included.
  const std::size_t cases = bound.update->getStudyCases().size();
  // The expected number is worked out from the update's own variations, so it follows any change
  // to the sample tree.
  EXPECT_EQ(cases, StudyCase::create(bound.update->getVariations()).size());
  // Guards the check above: if both lists gave the same number of cases, it could not tell which
  // one was used.
  EXPECT_NE(cases, StudyCase::create(bound.study->getVariations()).size());
}

TEST(StudyUpdateTest, ChangeTypesUpToEditMaterialAreFundamental) {
  // `types` must be in ascending enum order, because it is compared with what a `std::set` yields.
  struct Case {
    const char* name;
    std::function<void(StudyUpdate&)> act;
    std::vector<StudyChangeType> types;
    bool fundamental;
  };
  using T = StudyChangeType;
  // The flag follows from the enum value: those up to `EditMaterialChange` raise it, and -1, which
  // names no type, does so too. That makes it a plain comparison with an upper limit, so inserting
  // or reordering enum values can change which types are fundamental.
  const Case cases[] = {
      {"EditMaterialChange",
       [](StudyUpdate& u) { u.addChangeType(T::EditMaterialChange); },
       {T::EditMaterialChange},
       true},
      {"RemoveDesignCriteriaChange",
       [](StudyUpdate& u) { u.addChangeType(T::RemoveDesignCriteriaChange); },
       {T::RemoveDesignCriteriaChange},
       false},
      {"a value below the table", [](StudyUpdate& u) { u.addChangeType(T(-1)); }, {T(-1)}, true},
      {"one type twice, others in ascending order",
       [](StudyUpdate& u) {
         // Added first and again last, but the set keeps one entry and places it after
         // `OVVersionChange`, whatever the order of the calls.
         u.addChangeType(T::MiscellaneousChange);
         u.addChangeType(T::OVVersionChange);
         u.addChangeType(T::MiscellaneousChange);
       },
       {T::OVVersionChange, T::MiscellaneousChange},
       true},
      {"a later type does not clear the flag",
       [](StudyUpdate& u) {
         // Raises the flag. The next type would not raise it by itself, but adding it must not
         // lower the flag either.
         u.addChangeType(T::GeometryChange);
         u.addChangeType(T::AddMaterialChange);
       },
       {T::GeometryChange, T::AddMaterialChange},
       true},
      {"clearing the flag keeps the type",
       [](StudyUpdate& u) {
         // Raises the flag as a side effect, so the call that clears it must come afterwards to
         // have the last word.
         u.addChangeType(T::LoadcaseChange);
         u.setFundamentalChange(false);
       },
       {T::LoadcaseChange},
       false},
      {"the flag set by hand", [](StudyUpdate& u) { u.setFundamentalChange(true); }, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound bound;
    c.act(*bound.update);
    const std::set<T> types = bound.update->getChangeTypes();
    EXPECT_EQ(std::vector<T>(types.begin(), types.end()), c.types);
    EXPECT_EQ(bound.update->isFundamentalChange(), c.fundamental);
  }
}

TEST(StudyUpdateTest, SetUpChangesTakeEffectAndOnlyThreeOfThemAreWritten) {
  OV::Orvane root;
  const OV::Spec spec = OV::Builder(root).makeSpec();
  const auto model = makeModel("M9", "new.prt");
  const auto configuration = ClientConfiguration::create(MachineInfo());
  // Its names and four numbers all differ from the sample version, so a value left over from the
  // cloud study would show.
  ClientVersionInfo version("cg2", "Host2", "semver", 9, 8, 7, 6);
  struct Case {
    const char* name;
    std::function<void(StudyUpdate&)> act;
    std::function<bool(StudyUpdate&)> applied;
    // The keys the change adds to the written update. An empty object means that the change takes
    // effect in memory but leaves the document as it was.
    json addedKeys;
  };
  const Case cases[] = {
      {"specification", [&](StudyUpdate& u) { u.updateSpec(spec); },
       [&](StudyUpdate& u) { return u.getSpec() == spec; }, json::object()},
      {"model", [&](StudyUpdate& u) { u.updateClientModel(model); },
       [&](StudyUpdate& u) { return u.getModel() == model; }, json::object()},
      {"configuration", [&](StudyUpdate& u) { u.updateClientConfiguration(configuration); },
       [&](StudyUpdate& u) { return u.getClientConfiguration() == configuration; }, json::object()},
      {"units",
       [](StudyUpdate& u) { u.updateUnitsSystem(StudyUnitsSystem::IMPERIAL_UNITS); },
       [](StudyUpdate& u) {
         return u.isUnitSystemUpdated() && u.getUnitsSystem() == StudyUnitsSystem::IMPERIAL_UNITS;
       },
       {{"unitSystem", "IMPERIAL_UNITS"}}},
      {"client version",
       [&](StudyUpdate& u) { u.updateClientVersionInfo(version); },
       [&](StudyUpdate& u) {
         return u.isClientVersionInfoUpdated() &&
                clientVersionDocument(u.getClientVersion()) == clientVersionDocument(version);
       },
       {{"clientVersionInfo", clientVersionDocument(version)}}},
      {"solver version",
       [](StudyUpdate& u) { u.updateOrvaneVersion(OV::VersionInfo(4, 1, 0)); },
       [](StudyUpdate& u) {
         return u.isOVVersionUpdated() && u.getOrvaneVersion() == OV::VersionInfo(4, 1, 0);
       },
       {{"ovVersionInfo", json(OV::VersionInfo(4, 1, 0))}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound bound;
    // Written by the same update that is changed below. Another update would have a different
    // state GUID, and the documents would then never match.
    const json before = written(*bound.update);
    c.act(*bound.update);
    EXPECT_TRUE(c.applied(*bound.update));
    json expected = before;
    // Adds the new keys on top of the earlier document, so the comparison also fails if a change
    // alters or drops an existing key, or writes one too many.
    for (const auto& [key, value] : c.addedKeys.items()) expected[key] = value;
    EXPECT_EQ(written(*bound.update), expected);
  }
}

TEST(StudyUpdateTest, AnEmptyMatchOrUpdaterFailsOnceItWouldBeCalled) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<StudyVariation>(SampleTree&)> pick;
    bool emptyMatch;
    const char* shape;
  };
  // The two cases differ in both the place of the list and the function left empty. The lists
  // passed in have names of their own, so the shape tells whether the argument was already put in
  // place when the exception came.
  const Case cases[] = {
      // A top-level list is already in place when the edit fails.
      {"empty match on a top-level list",
       [](SampleTree&) { return VariationOptionList::create("L1", "shapeCopy", {}, "", ""); }, true,
       "p1 p4 shapeCopy[]"},
      // A nested one is put in place only after its edit.
      {"empty updater on a nested list",
       [](SampleTree&) { return VariationOptionList::create("L2", "holeCopy", {}, "", ""); }, false,
       kSampleShape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound bound;
    // Both start out empty, and calling an empty `std::function` throws `std::bad_function_call`.
    // Only one of them is filled below.
    Impl::StudyUpdate::OptionMatch match;
    Impl::StudyUpdate::OptionUpdater updater;
    if (c.emptyMatch) {
      updater = [](const OptionPtr& old) { return old; };
    } else {
      // Has to accept an option, since otherwise the empty updater would not be called and nothing
      // would fail.
      match = [](const OptionPtr&) { return true; };
    }
    EXPECT_EQ(
        thrown([&] { bound.impl().updateVariationOption(c.pick(bound.tree), match, updater); }),
        "std::bad_function_call");
    EXPECT_EQ(bound.shape(), c.shape);
    // The failure comes at the first option, before anything could be recorded.
    expectRecords(*bound.update, {});
  }
}

TEST(StudyUpdateTest, OptionsHandledBeforeAFailingUpdaterStayChangedAndRecorded) {
  Bound bound;
  const auto replacement = VariationOption::create("a", "A2", "", "");
  EXPECT_EQ(thrown([&] {
              bound.impl().updateVariationOption(
                  bound.tree.shape, [](const OptionPtr&) { return true; },
                  [&](const OptionPtr& old) -> OptionPtr {
                    // Options are handled in list order, so a has been replaced by the time b
                    // fails.
                    if (old->getID() == "b") throw std::runtime_error("updater failed");
                    return replacement;
                  });
            }),
            "std::exception: updater failed");
  // There is no rollback: a is the empty replacement, b is the old option with p2b, and shape has
  // already moved to the end.
  EXPECT_EQ(bound.shape(), "p1 p4 shape[a{0}:() b{0}:(p2b)]");
  // The record for a was made as soon as it was replaced, so records and tree still agree after
  // the failure.
  expectRecords(*bound.update, {{}, {"L1|a|A|shape|"}, {}});
}

TEST(StudyUpdateTest, ASearchThroughATreeThatContainsItselfIsRefused) {
  Bound bound;
  // Closes a loop: shape holds a, a holds hole, hole holds x, and x now holds shape again.
  bound.tree.x->addDependentVariation(bound.tree.shape);
  // P9 is nowhere in the tree, so the search cannot stop early and follows the loop back to L1.
  // Without the check it would go on without end.
  EXPECT_EQ(thrown([&] { bound.update->updateVariation(parameterList("P9", "p9")); }),
            "std::logic_error: StudyUpdate: the variation tree contains itself: option list 'L1' "
            "is reachable from its own options");
  // The failed search leaves no trace among the records, and the update stays usable for the next
  // change.
  EXPECT_TRUE(bound.update->getUpdatedVariations().empty());
  // A variation found before the search comes round again is changed as usual.
  bound.update->removeVariation(bound.tree.p2a);
  // P2 is among option a's own dependents, which are tried before the search goes down into hole
  // and meets the loop.
  EXPECT_EQ(bound.update->getRemovedVariationGUIDs(), Texts{"P2"});
  bound.tree.x->removeDependentVariation(bound.tree.shape);  // lets the tree be released
}

// The bound cloud study's own document, at the indentation of an update member.
constexpr const char* kCloudStudyText = R"({
        "_s11n_class_": "BrevantStudyBase",
        "analysisTypes": [
            "static",
            "modal"
        ],
        "clientVersionInfo": {
            "C": 4,
            "M": 3,
            "R": 2,
            "V": 1,
            "clientGUID": "cg",
            "clientName": "Host",
            "compatibilityTags": {},
            "genericFields": {},
            "patch": "p",
            "pre_release": "",
            "scheme": "semver"
        },
        "compatibilityTags": {
            "k": "v"
        },
        "contextInfo": "ctx",
        "guid": "C1",
        "name": "Wing",
        "ovVersionInfo": {
            "build": "b7",
            "major": 2,
            "minor": 5,
            "patch": 1
        },
        "permissions": [
            "read"
        ],
        "state": "Created",
        "stateGUID": "cs1",
        "unitSystem": "SI_UNITS",
        "versionInfo": {
            "appElmId": "",
            "description": "",
            "docId": "doc",
            "genericFields": {},
            "mId": "",
            "name": "v1",
            "transactionId": "tx",
            "vId": "",
            "wsId": "ws"
        }
    })";

TEST(StudyUpdateTest, WritesAFreshUpdateAsItsIdentityStateGUIDAndEmptyRecords) {
  Bound bound;
  // Replaces the generated state GUID, which could not be written into an expected text.
  bound.impl().setStateGUID("su1");
  // The cloud study is written whole inside the update, with its own state GUID "cs1" beside the
  // update's "su1". Units, client version and solver version are missing at the update's own level
  // because none has been updated, whereas empty record lists and an empty change text are still
  // written.
  EXPECT_EQ(streamed(bound.update), std::string(R"({
    "_s11n_class_": "StudyUpdate",
    "addedVariationOptions": [],
    "changeInfo": "",
    "changeTypes": [],
    "cloudStudy": )") + kCloudStudyText +
                                        R"(,
    "guid": "C1",
    "isFundamentalChange": false,
    "name": "Wing",
    "removedVariationOptions": [],
    "removedVariations": [],
    "stateGUID": "su1",
    "updatedVariationOptions": [],
    "updatedVariations": []
})");
}

TEST(StudyUpdateTest, WritesTheChangeSetAndTheSetUpValuesMarkedAsUpdated) {
  Bound bound;
  Impl::StudyUpdate& update = bound.impl();
  update.setStateGUID("su1");
  // Found under option y and swapped in place. Only its GUID is written, in `updatedVariations`.
  update.updateVariation(parameterList("P3", "p3new"));
  update.removeVariation(bound.tree.p4);
  // Must come while hole is still reachable through option a, as the record needs that option's
  // name for `parentNode`.
  update.addVariationOption(bound.tree.hole, {VariationOption::create("z", "Z", "", "")});
  // Replaces only b, so a and the hole list below it survive for the removal that follows. The
  // document shows the old name, B.
  update.updateVariationOption(bound.tree.shape, {VariationOption::create("b", "B2", "", "")});
  update.removeVariationOption(bound.tree.hole, {bound.tree.x});
  // Added before the geometry change but written after it, as the types come out in enum order.
  update.addChangeType(StudyChangeType::MiscellaneousChange);
  // This is the type that turns `isFundamentalChange` to true, since a miscellaneous change would
  // not.
  update.addChangeType(StudyChangeType::GeometryChange);
  update.setDetailedChangeInfo("moved the hole");
  // Marks the units as updated, so the update writes `unitSystem` itself. The cloud study inside
  // the document keeps SI_UNITS.
  update.updateUnitsSystem(StudyUnitsSystem::IMPERIAL_UNITS);
  // No build is given, so it is written as an empty string. The cloud study still shows its own
  // version 2.5.1 with build b7.
  update.updateOrvaneVersion(OV::VersionInfo(4, 1, 0));
  // Included to show that a specification leaves nothing in the document, even next to set-up
  // values that are written.
  update.updateSpec(OV::Spec());
  EXPECT_EQ(streamed(bound.update), std::string(R"({
    "_s11n_class_": "StudyUpdate",
    "addedVariationOptions": [
        {
            "_s11n_class_": "VariationOptionDetails",
            "guid": "L2",
            "id": "z",
            "name": "Z",
            "nodeType": "hole",
            "parentNode": "A"
        }
    ],
    "changeInfo": "moved the hole",
    "changeTypes": [
        "GeometryChange",
        "MiscellaneousChange"
    ],
    "cloudStudy": )") + kCloudStudyText +
                                        R"(,
    "guid": "C1",
    "isFundamentalChange": true,
    "name": "Wing",
    "ovVersionInfo": {
        "build": "",
        "major": 4,
        "minor": 1,
        "patch": 0
    },
    "removedVariationOptions": [
        {
            "_s11n_class_": "VariationOptionDetails",
            "guid": "L2",
            "id": "x",
            "name": "X",
            "nodeType": "hole",
            "parentNode": "A"
        }
    ],
    "removedVariations": [
        "P4"
    ],
    "stateGUID": "su1",
    "unitSystem": "IMPERIAL_UNITS",
    "updatedVariationOptions": [
        {
            "_s11n_class_": "VariationOptionDetails",
            "guid": "L1",
            "id": "b",
            "name": "B",
            "nodeType": "shape",
            "parentNode": ""
        }
    ],
    "updatedVariations": [
        "P3"
    ]
})");
}

TEST(StudyUpdateTest, WritingANullUpdateIsRefused) {
  // The null is caught by an exception before any member is read, and not written as a JSON null.
  EXPECT_EQ(thrown([] { streamed(nullptr); }), "std::invalid_argument: serialize: null entity");
}

}  // namespace
}  // namespace Brevant
