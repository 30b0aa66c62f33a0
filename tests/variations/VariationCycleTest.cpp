// Trees built in memory that contain themselves: the walks and the writers
// refuse them instead of recursing without end, while an object that sits
// in several branches is walked and written once per place.
#include <gtest/gtest.h>

#include <stdexcept>

#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/Visitors.h>
#include <brevant/variations/impl/VariationOptionSelection.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::errorOf;
using Testing::parameterValue;
using Testing::thickness;
using Testing::written;

// outer -> option a -> inner -> option b -> outer again.
struct CyclicTree {
  // The members are initialised in this order, so each option exists before the list that takes
  // it: b before inner, a before outer.
  std::shared_ptr<VariationOption> a =
      VariationOption::create("a", {parameterValue("A", 1)}, {}, "", "");
  std::shared_ptr<VariationOption> b = VariationOption::create("b", "", "");
  std::shared_ptr<VariationOptionList> inner = VariationOptionList::create("I", "I", {b}, "", "");
  std::shared_ptr<VariationOptionList> outer = VariationOptionList::create("O", "O", {a}, "", "");
  // A list takes its options at creation, but the options come first, so the links from option to
  // list can be added only here, once all four objects exist.
  CyclicTree() {
    a->addDependentVariation(inner);
    // This link closes the ring; up to here the tree is a plain chain from outer down to b.
    b->addDependentVariation(outer);
  }
  // Shared pointers in a ring would never be freed.
  ~CyclicTree() { b->removeDependentVariation(outer); }
};

// The walk goes O, a, I, b and then meets O again. Only the variation callback is set, so the log
// shows the two lists and not the options between them.
TEST(VariationCycleTest, VariationWalkRefusesAListReachableFromItsOwnOptions) {
  CyclicTree tree;
  std::vector<std::string> seen;
  auto walk = [&] {
    visitStudyVariations(
        {tree.outer}, [&seen](std::shared_ptr<StudyVariation> v) { seen.push_back(v->getName()); },
        nullptr, nullptr);
  };
  // The log is compared after this first walk and before the one inside errorOf below, which
  // appends to the same vector.
  EXPECT_THROW(walk(), std::logic_error);
  // The list met again reaches no callback.
  EXPECT_EQ(seen, (std::vector<std::string>{"O", "I"}));
  EXPECT_EQ(errorOf(walk),
            "visitStudyVariations: the variation tree contains itself: option list 'O' is "
            "reachable from its own options");
}

// The list named in the message depends on where the write starts. From outer the path is O, a, I,
// b, O, so O is the first list met twice.
TEST(VariationCycleTest, WritingRefusesAListReachableFromItsOwnOptions) {
  CyclicTree tree;
  const std::string message =
      "VariationOptionList::toJSON: the variation tree contains itself: option list 'O' is "
      "reachable from its own options";
  EXPECT_EQ(errorOf([&] { written(*tree.outer); }), message);
  // From option a the path is a, I, b, O, a, I. The option itself comes round first, yet the error
  // names the list I: the check is made on lists, not on options.
  EXPECT_EQ(errorOf([&] { written(*tree.a); }),
            "VariationOptionList::toJSON: the variation tree contains itself: option list 'I' is "
            "reachable from its own options");
  EXPECT_EQ(errorOf([&] { written(*tree.outer); }), message);
  // A refused write leaves nothing behind on the path: once the ring is
  // broken, the same lists write.
  tree.b->removeDependentVariation(tree.outer);
  // Only the link from b to outer is gone, so outer still holds its one option. The destructor
  // removes the same link again later, finds no match and changes nothing.
  EXPECT_EQ(written(*tree.outer).at("options").size(), 1u);
}

// Being met twice is an error only on one path from the root down. Here the same list sits side by
// side in two branches, twice within one of them, and is a root as well.
TEST(VariationCycleTest, TheSameListInSeveralBranchesIsNoCycle) {
  // The shared list holds exactly one value, so the number of values visited equals the number of
  // times the list is walked.
  const auto shared = VariationOptionList::create(
      "S", "S", {VariationOption::create("s", {parameterValue("V", 1)}, {}, "", "")}, "", "");
  const auto top =
      VariationOptionList::create("T", "T",
                                  {VariationOption::create("x", {shared}, "", ""),
                                   VariationOption::create("y", {shared, shared}, "", "")},
                                  "", "");
  int values = 0;
  visitStudyVariations(
      {top, shared}, nullptr, [&values](std::shared_ptr<ParameterValue>) { ++values; }, nullptr);
  // One visit under x, two under y and one for shared as a root of its own make 4.
  EXPECT_EQ(values, 4);
  const json document = written(*top);
  EXPECT_EQ(document.at("options")[1].at("variations").size(), 2u);
  // The second place holds the full document of the list, the same as when it is written alone,
  // and not a reference to the first place.
  EXPECT_EQ(document.at("options")[1].at("variations")[1], written(*shared));
}

TEST(VariationCycleTest, SelectionWalkAndWriterRefuseASelectionAmongItsOwnDependents) {
  auto outer = std::make_shared<Impl::VariationOptionSelection>("O", "O");
  auto inner = std::make_shared<Impl::VariationOptionSelection>("I", "I");
  outer->addDependentSelection(inner);
  inner->addDependentSelection(outer);
  auto walk = [&] {
    visitVariationSelection({outer}, nullptr, nullptr,
                            [](std::shared_ptr<VariationSelection>) { return false; });
  };
  EXPECT_THROW(walk(), std::logic_error);
  EXPECT_EQ(errorOf(walk),
            "visitVariationSelection: the selection tree contains itself: selection 'O' is "
            "reachable from its own dependent selections");
  EXPECT_EQ(errorOf([&] { written(*inner); }),
            "VariationOptionSelection::toJSON: the selection tree contains itself: selection "
            "'I' is reachable from its own dependent selections");
  // A case's own walks over its selections refuse it too.
  const auto studyCase = StudyCase::create("C", "c", {outer});
  const std::string caseMessage =
      "StudyCase: the selection tree contains itself: selection 'O' is reachable from its own "
      "dependent selections";
  EXPECT_EQ(errorOf([&] { studyCase->getParameterValues(); }), caseMessage);
  EXPECT_EQ(errorOf([&] { studyCase->getVariationOptionDetails(); }), caseMessage);
  // Break the ring so that both can be freed.
  *inner = Impl::VariationOptionSelection("I", "I");

  auto shared = std::make_shared<Impl::VariationOptionSelection>("S", "S");
  auto top = VariationOptionSelection::create("T", "T", {}, {shared, shared});
  int calls = 0;
  visitVariationSelection({top, shared}, nullptr, nullptr,
                          [&calls](std::shared_ptr<VariationSelection>) { return ++calls < 0; });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(written(*top).at("dependentSelections").size(), 2u);
}

}  // namespace
}  // namespace Brevant
