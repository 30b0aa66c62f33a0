// Variation and selection trees as deep as their documents can hold: the
// deepest is written, read back and walked; one level more is refused, the
// same way by every walk, before anything is written or built; and a tree
// far deeper, built in code, is refused or released without exhausting the
// stack (in a child process, so that a crash fails the row).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <brevant/studies/impl/StudyUpdate.h>
#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/Streams.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/Visitors.h>
#include <brevant/variations/impl/StudyCase.h>

#include "results/SelectionLookup.h"
#include "studies/TestCloudStudy.h"
#include "support/LogCapture.h"
#include "support/Thrown.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::readStream;
using Testing::streamed;
using Testing::thrown;
using Testing::written;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;

constexpr std::size_t kDeepestVariations = 127;
constexpr std::size_t kDeepestSelections = 252;
constexpr std::size_t kBuiltInCode = 20000;
const std::string kVariationsTooDeep =
    "std::length_error: variation tree nested deeper than 127 option lists";
const std::string kSelectionsTooDeep =
    "std::length_error: selection tree nested deeper than 252 option selections";
const std::string kDocumentTooDeep =
    "[json.exception.out_of_range.408] value nested deeper than 512 levels";

std::shared_ptr<StudyParameter> pathParameter(const std::string& name) {
  return StudyParameter::create(name, OV::ParameterType::Double, "mm",
                                {ValueLoc(name, 0), ValueLoc("next", 1)});
}

// Lists "L1" (outermost) to "L<depth>", each holding option "o<i>", which
// holds the next list. The deepest option carries what nests deepest in a
// document of its own: a parameter value, a parameter list and a range, each
// with a parameter path. Built without recursion.
Variations variationChain(std::size_t depth) {
  const auto value = ParameterValue::create("v", {ValueLoc("v", 2)}, Value::create(1));
  Variations dependents = {
      ParameterVariationList::create("P", "p", pathParameter("p"),
                                     {Value::create(1.5), Value::create(2.5)}),
      ParameterVariationRange::create("R", "r", pathParameter("r"), Value::create(0),
                                      Value::create(1), Value::create(0.5))};
  std::vector<std::shared_ptr<ParameterValue>> values = {value};
  std::shared_ptr<VariationOptionList> list;
  for (std::size_t i = depth; i >= 1; --i) {
    const std::string index = std::to_string(i);
    const auto option =
        VariationOption::create("o" + index, "o" + index, values, dependents, "", "");
    list = VariationOptionList::create("L" + index, "l" + index, {option}, "", "");
    dependents = {list};
    values.clear();
  }
  return {list};
}

// Option selections nested `depth` deep; the deepest holds a parameter value
// and a parameter value selection, each with a path.
Selections selectionChain(std::size_t depth) {
  const auto value = [] {
    return ParameterValue::create("v", {ValueLoc("v", 2)}, Value::create(1));
  };
  Selections dependents = {ParameterValueSelection::create("PS", "ps", value())};
  std::vector<std::shared_ptr<ParameterValue>> values = {value()};
  std::shared_ptr<VariationOptionSelection> selection;
  for (std::size_t i = depth; i >= 1; --i) {
    const std::string index = std::to_string(i);
    selection = VariationOptionSelection::create("L" + index + ":l" + index + ":o" + index,
                                                 "o" + index, values, dependents);
    dependents = {selection};
    values.clear();
  }
  return {selection};
}

std::shared_ptr<StudyUpdate> updateOf(const Variations& variations) {
  const auto study = Testing::TestCloudStudy::make();
  study->onFetchVariations = [variations] { return Testing::answering(variations); };
  return study->startUpdate();
}

// One walk over a tree. It gives what it found; when refused, it checks that
// it left what it writes to or builds into as it was.
template <class Tree>
struct Walk {
  const char* name;
  std::function<std::string(const Tree&)> run;
  std::string atTheBound;  // what it gives for the deepest tree
};

// What the walk gives for the tree, or what it raises.
template <class Tree>
std::string outcome(const Walk<Tree>& walk, const Tree& tree) {
  std::string got;
  const std::string error = thrown([&] { got = walk.run(tree); });
  return error == "none" ? got : error;
}

std::string nothingLeftIn(const std::ostringstream& out) {
  EXPECT_EQ(out.str(), "");
  return out.str();
}

template <class Entity>
std::string writtenAside(const Entity& entity) {
  json target = "untouched";
  try {
    entity.toJSON(target);
  } catch (...) {
    EXPECT_EQ(target, "untouched");
    throw;
  }
  return "written";
}

template <class List>
std::string streamedAside(const List& list) {
  std::ostringstream out;
  try {
    Impl::serialize(out, list);
  } catch (...) {
    nothingLeftIn(out);
    throw;
  }
  return "streamed";
}

std::vector<Walk<Variations>> variationWalks() {
  // Each list has one option; the deepest option's list and range, two
  // values each, give four combinations, and so four alternatives at each
  // level above. Filtered, only the top option is admitted, without them.
  return {
      {"toJSON", [](const Variations& tree) { return writtenAside(*tree.front()); }, "written"},
      // The deepest tree's document leaves no room for a level above it.
      {"toJSON of an option holding the tree",
       [](const Variations& tree) {
         return writtenAside(*VariationOption::create("w", "w", tree, "", ""));
       },
       "json.out_of_range: " + kDocumentTooDeep},
      {"serialize", [](const Variations& tree) { return streamedAside(tree); }, "streamed"},
      {"case generation",
       [](const Variations& tree) {
         return std::to_string(StudyCase::create(tree).size()) + " cases";
       },
       "4 cases"},
      {"filtered case generation",
       [](const Variations& tree) {
         OptionFilter filter{{"L1", {"o1"}}};
         return std::to_string(StudyCase::create(tree, filter).size()) + " cases";
       },
       "1 cases"},
      {"flat listing",
       [](const Variations& tree) {
         OptionFilter filter;
         Selections out = {ParameterValueSelection::create("kept", "kept", nullptr)};
         try {
           Impl::createVariationSelections(tree.front(), filter, true, out);
         } catch (...) {
           EXPECT_EQ(out.size(), 1u);
           throw;
         }
         return std::to_string(out.size()) + " selections";
       },
       "2 selections"},
      {"visitor",
       [](const Variations& tree) {
         std::size_t lists = 0;
         visitStudyVariations(
             tree,
             [&lists](const std::shared_ptr<StudyVariation>& variation) {
               if (std::dynamic_pointer_cast<VariationOptionList>(variation)) ++lists;
             },
             nullptr, nullptr);
         return std::to_string(lists) + " lists";
       },
       "127 lists"},
      {"result look-up",
       [](const Variations& tree) {
         const auto selection = ParameterValueSelection::create("L1:l1:o1", "o1", nullptr);
         return std::to_string(Impl::findCaseSelections(tree, *selection).size()) + " selection";
       },
       "1 selection"},
      {"study update's merge",
       [](const Variations& tree) {
         const auto update = updateOf(tree);
         const auto missing = ParameterVariationList::create("missing", "m", nullptr, {});
         try {
           update->updateVariation(missing);
         } catch (...) {
           EXPECT_EQ(update->getVariations(), tree);
           EXPECT_TRUE(update->getUpdatedVariationGUIDs().empty());
           throw;
         }
         return std::to_string(update->getUpdatedVariationGUIDs().size()) + " updated";
       },
       "0 updated"},
  };
}

std::vector<Walk<Selections>> selectionWalks() {
  const auto inCase = [](const Selections& tree) { return StudyCase::create("C", "c", tree); };
  return {
      {"toJSON", [](const Selections& tree) { return writtenAside(*tree.front()); }, "written"},
      {"a case's toJSON", [inCase](const Selections& tree) { return writtenAside(*inCase(tree)); },
       "written"},
      {"serialize", [](const Selections& tree) { return streamedAside(tree); }, "streamed"},
      {"visitor",
       [](const Selections& tree) {
         std::size_t options = 0;
         visitVariationSelection(
             tree,
             [&options](const std::shared_ptr<VariationOptionSelection>&) {
               ++options;
               return false;
             },
             nullptr, nullptr);
         return std::to_string(options) + " options";
       },
       "252 options"},
      {"a case's parameter values",
       [inCase](const Selections& tree) {
         return std::to_string(inCase(tree)->getParameterValues().size()) + " values";
       },
       "2 values"},
      {"a case's option details",
       [inCase](const Selections& tree) {
         return std::to_string(inCase(tree)->getVariationOptionDetails().size()) + " details";
       },
       "253 details"},
  };
}

// The document of one option list more above `document`, or of one option
// selection more above the case's first selection: what no writer makes.
json wrappedInAList(json document) {
  json option = {{"_s11n_class_", "VariationOption"},
                 {"id", "o0"},
                 {"name", "o0"},
                 {"paramValues", json::array()},
                 {"variations", json::array()}};
  option["variations"].push_back(std::move(document));
  json list = {{"_s11n_class_", "VariationOptionList"},
               {"guid", "L0"},
               {"name", "l0"},
               {"options", json::array()}};
  list["options"].push_back(std::move(option));
  return list;
}

json withASelectionAbove(json caseDocument) {
  json selection = {{"_s11n_class_", "VariationOptionSelection"},
                    {"guid", "L0:l0:o0"},
                    {"name", "o0"},
                    {"parameterValues", json::array()},
                    {"dependentSelections", json::array()}};
  selection["dependentSelections"].push_back(std::move(caseDocument["selections"][0]));
  caseDocument["selections"][0] = std::move(selection);
  return caseDocument;
}

std::string readerRefusal(const json& document) {
  Testing::LogLevelOff off;
  const std::string error = thrown([&] { JsonSerializable::fromJSON(document); });
  return error.substr(0, error.find(" Error: ") + 8) + "..." + error.substr(error.rfind(' '));
}

TEST(TreeDepthTest, TheDeepestTreesAreWrittenReadBackAndWalked) {
  const Variations variations = variationChain(kDeepestVariations);
  const json document = written(*variations.front());
  EXPECT_EQ(written(*JsonSerializable::fromJSON(document)), document);
  // The bound is exact: one list more and the readers refuse the document.
  EXPECT_EQ(readerRefusal(wrappedInAList(document)),
            "Exception 13: For Class: VariationOptionList Error: ... levels");
  const std::string text = streamed(variations);
  EXPECT_EQ(streamed(readStream<Variations>(text)), text);
  for (const auto& walk : variationWalks()) {
    SCOPED_TRACE(walk.name);
    EXPECT_EQ(outcome(walk, variations), walk.atTheBound);
  }

  const Selections selections = selectionChain(kDeepestSelections);
  const auto studyCase = StudyCase::create("C", "c", selections);
  const json caseDocument = written(*studyCase);
  EXPECT_EQ(written(*JsonSerializable::fromJSON(caseDocument)), caseDocument);
  // Refused as the writers refuse it, before its entities reach their own bound.
  EXPECT_EQ(readerRefusal(withASelectionAbove(caseDocument)),
            "Exception 13: For Class: StudyCase Error: ... selections");
  const std::string selectionText = streamed(selections);
  EXPECT_EQ(streamed(readStream<Selections>(selectionText)), selectionText);
  for (const auto& walk : selectionWalks()) {
    SCOPED_TRACE(walk.name);
    EXPECT_EQ(outcome(walk, selections), walk.atTheBound);
  }
}

TEST(TreeDepthTest, OneLevelDeeperIsRefusedByEveryWalkBeforeItWritesOrBuilds) {
  const Variations variations = variationChain(kDeepestVariations + 1);
  for (const auto& walk : variationWalks()) {
    SCOPED_TRACE(walk.name);
    EXPECT_EQ(thrown([&] { walk.run(variations); }), kVariationsTooDeep);
  }
  const Selections selections = selectionChain(kDeepestSelections + 1);
  for (const auto& walk : selectionWalks()) {
    SCOPED_TRACE(walk.name);
    EXPECT_EQ(thrown([&] { walk.run(selections); }), kSelectionsTooDeep);
  }
}

// The study update's edits aimed at one list: accepted down to the bound,
// refused one level past it as every walk refuses that tree, before the edit
// changes the tree or records anything.
TEST(TreeDepthTest, TheUpdatesEditsAreBoundedLikeEveryWalk) {
  using ListPtr = std::shared_ptr<VariationOptionList>;
  struct Edit {
    const char* name;
    std::function<void(StudyUpdate&, const ListPtr&)> run;
  };
  const std::vector<Edit> edits = {
      {"addParameterValue",
       [](StudyUpdate& update, const ListPtr& list) {
         update.addParameterValue(list, list->getOptions().front(),
                                  {Testing::parameterValue("added", 1)});
       }},
      {"addVariationOption",
       [](StudyUpdate& update, const ListPtr& list) {
         update.addVariationOption(list, {VariationOption::create("added", "", "")});
       }},
      {"updateVariation",
       [](StudyUpdate& update, const ListPtr& list) { update.updateVariation(list); }},
  };
  // What the update recorded, and what the list and its option hold.
  const auto state = [](const StudyUpdate& update, const ListPtr& list) {
    return std::to_string(update.getAddedVariationOptions().size()) + " added, " +
           std::to_string(update.getUpdatedVariationOptions().size()) + " options updated, " +
           std::to_string(update.getUpdatedVariationGUIDs().size()) + " updated; " +
           std::to_string(list->getOptions().size()) + " options, " +
           std::to_string(list->getOptions().front()->getParameterValues().size()) + " values";
  };
  struct Level {
    std::size_t level;
    std::string error;
    std::vector<std::string> after;  // per edit
  };
  const std::vector<Level> levels = {
      {kDeepestVariations,
       "none",
       {"0 added, 1 options updated, 0 updated; 1 options, 1 values",
        "1 added, 0 options updated, 0 updated; 2 options, 0 values",
        "0 added, 0 options updated, 1 updated; 1 options, 0 values"}},
      {kDeepestVariations + 1,
       kVariationsTooDeep,
       {"0 added, 0 options updated, 0 updated; 1 options, 1 values",
        "0 added, 0 options updated, 0 updated; 1 options, 1 values",
        "0 added, 0 options updated, 0 updated; 1 options, 1 values"}},
  };
  for (const Level& level : levels) {
    for (std::size_t e = 0; e < edits.size(); ++e) {
      SCOPED_TRACE(std::string(edits[e].name) + " at level " + std::to_string(level.level));
      const Variations tree = variationChain(kDeepestVariations + 1);
      auto list = std::dynamic_pointer_cast<VariationOptionList>(tree.front());
      for (std::size_t i = 1; i < level.level; ++i) {
        list = std::dynamic_pointer_cast<VariationOptionList>(
            list->getOptions().front()->getDependentVariations().front());
      }
      ASSERT_EQ(list->getGUID(), "L" + std::to_string(level.level));
      const auto update = updateOf(tree);
      EXPECT_EQ(thrown([&] { edits[e].run(*update, list); }), level.error);
      EXPECT_EQ(state(*update, list), level.after[e]);
    }
  }
}

// Runs `row` in a child process, which passes only by exiting normally: a
// stack exhausted there fails the row and leaves the suite running.
void inChildProcess(const std::function<std::string()>& row, const std::string& expected) {
  EXPECT_EXIT(
      {
        const std::string got = row();
        std::fprintf(stderr, "%s\n", got.c_str());
        std::_Exit(got == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TreeDepthTest, TreesFarDeeperBuiltInCodeAreRefusedAndReleasedWithinTheStack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  inChildProcess(
      [] {
        variationChain(kBuiltInCode);
        selectionChain(kBuiltInCode);
        return std::string("released");
      },
      "released");
  for (const auto& walk : variationWalks()) {
    SCOPED_TRACE(walk.name);
    inChildProcess([&walk] { return thrown([&] { walk.run(variationChain(kBuiltInCode)); }); },
                   kVariationsTooDeep);
  }
  for (const auto& walk : selectionWalks()) {
    SCOPED_TRACE(walk.name);
    inChildProcess([&walk] { return thrown([&] { walk.run(selectionChain(kBuiltInCode)); }); },
                   kSelectionsTooDeep);
  }
}

}  // namespace
}  // namespace Brevant
