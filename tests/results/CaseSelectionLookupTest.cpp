// Finding a run's case again from its selection's composed GUID: which parts
// count, the first matching case, and GUIDs that name no option of the study.
#include <gtest/gtest.h>

#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/impl/VariationOptionSelection.h>

#include "results/SelectionLookup.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::numbers;
using Testing::option;
using Testing::options;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

std::string describe(const std::shared_ptr<VariationSelection>& selection) {
  auto chosen = std::dynamic_pointer_cast<VariationOptionSelection>(selection);
  if (!chosen) return selection->getName() + "=" + selection->getGUID();
  std::string text = chosen->getGUID();
  const auto dependents = chosen->getDependentSelections();
  for (std::size_t i = 0; i < dependents.size(); ++i) {
    text += (i ? ", " : "(") + describe(dependents[i]);
  }
  return dependents.empty() ? text : text + ")";
}

std::string describe(const std::vector<std::shared_ptr<VariationSelection>>& selections) {
  if (selections.empty()) return "no case";
  std::string text;
  for (const auto& s : selections) text += (text.empty() ? "" : " ") + describe(s);
  return text;
}

// Thickness (3 values) at the top; Shape with box, and rod and tube that
// share one Fillet list.
Variations study() {
  const auto fillet = options("Fillet", {option("r1"), option("r2")});
  return {numbers("Thickness", 3),
          options("Shape", {option("box"), option("rod", {fillet}), option("tube", {fillet})})};
}

TEST(CaseSelectionLookupTest, FindsTheFirstCaseHoldingTheNamedOption) {
  struct Case {
    const char* guid;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"guid-Shape:Shape:box", "guid-Shape:Shape:box"},
      {"guid-Fillet:Fillet:r2", "guid-Shape:Shape:rod(guid-Fillet:Fillet:r2)"},
      // Several cases hold r1: the first one generated counts.
      {"guid-Fillet:Fillet:r1", "guid-Shape:Shape:rod(guid-Fillet:Fillet:r1)"},
      // Empty parts are dropped; parts beyond the third and the list name are not read.
      {":guid-Shape::Shape:box:", "guid-Shape:Shape:box"},
      {"guid-Shape:Shape:box:extra", "guid-Shape:Shape:box"},
      {"guid-Shape:Renamed:box", "guid-Shape:Shape:box"},
      {"guid-Shape::box", "no case"},
      {"guid-Thickness", "no case"},
      {"", "no case"},
      // No option of the study: the first case generated would be a
      // Thickness combination, which is not the run's case.
      {"guid-Shape:Shape:cone", "no case"},
      {"guid-Other:Other:box", "no case"},
      {"guid-Fillet:Fillet:box", "no case"},
  };
  const Variations variations = study();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    const Impl::VariationOptionSelection selection(c.guid, "run");
    EXPECT_EQ(describe(Impl::findCaseSelections(variations, selection)), c.expected);
  }
}

TEST(CaseSelectionLookupTest, NestedOptionIsFoundBelowTheTopLevelCombination) {
  const Variations variations = {
      options("Outer", {option("o1", {numbers("Count", 2), options("Inner", {option("i1")})})})};
  const Impl::VariationOptionSelection selection("guid-Inner:Inner:i1", "run");
  EXPECT_EQ(describe(Impl::findCaseSelections(variations, selection)),
            "guid-Outer:Outer:o1(guid-Inner:Inner:i1, Count=guid-Count)");
}

// 200^4 combinations: only the first case may be built.
TEST(CaseSelectionLookupTest, BuildsOnlyTheFirstCaseOfAHugeStudy) {
  const Variations variations = {numbers("A", 200), numbers("B", 200), numbers("C", 200),
                                 numbers("D", 200), options("Shape", {option("box")})};
  EXPECT_EQ(describe(Impl::findCaseSelections(
                variations, Impl::VariationOptionSelection("guid-Shape:Shape:box", "run"))),
            "guid-Shape:Shape:box");
  EXPECT_EQ(describe(Impl::findCaseSelections(
                variations, Impl::VariationOptionSelection("guid-Shape:Shape:cone", "run"))),
            "no case");
}

}  // namespace
}  // namespace Brevant
