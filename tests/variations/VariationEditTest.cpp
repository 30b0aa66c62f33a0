// The edit operations of option lists and options: which elements a
// predicate is offered and in which order, what is removed or replaced, and
// what the operations answer.
#include <gtest/gtest.h>

#include <functional>

#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::parameterValue;
using Testing::thickness;

using Log = std::vector<std::string>;

// An element is told by its name; its id is the name up to the first digit,
// so X1 and X2 share the id X.
std::string idOf(const std::string& name) {
  // Without a digit the search gives npos and substr returns the whole name, so Y has the id Y.
  return name.substr(0, name.find_first_of("0123456789"));
}

// Works for any element with a getName; the tests use it for options, parameter values and
// dependent variations.
template <class T>
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<T>>& list) {
  std::vector<std::string> names;
  for (const auto& element : list) names.push_back(element->getName());
  return names;
}

// The two lists removed from by predicate, behind one face.
struct OptionsOfAList {
  // Names the operation in the trace, so that a failing case tells which of the two lists it ran
  // on.
  static constexpr const char* kind = "removeOption";
  std::shared_ptr<VariationOptionList> list = VariationOptionList::create("L", "l", {}, "", "");
  void add(const std::string& name) {
    // The id is cut from the name while the name stays whole, so X1 and X2 become two options with
    // the one id X.
    list->addOption(VariationOption::create(idOf(name), name, "", ""));
  }
  std::vector<std::string> names() const { return namesOf(list->getOptions()); }
  // Adapts a predicate on names to one on options. An empty predicate is handed on as an empty
  // function; wrapped in the lambda it would look callable to removeOption. The lambda holds
  // byName by value, so a copy of match also copies any count kept inside byName.
  bool remove(std::function<bool(const std::string&)> byName) {
    std::function<bool(const std::shared_ptr<VariationOption>&)> match;
    if (byName)
      match = [byName](const std::shared_ptr<VariationOption>& o) { return byName(o->getName()); };
    return list->removeOption(match);
  }
};

// The same face over the parameter values of one option, so that both removals must pass the same
// table of cases.
struct ValuesOfAnOption {
  static constexpr const char* kind = "removeParameterValue";
  std::shared_ptr<VariationOption> option = VariationOption::create("o", "", "");
  void add(const std::string& name) { option->addParameterValue(parameterValue(name, 1)); }
  std::vector<std::string> names() const { return namesOf(option->getParameterValues()); }
  bool remove(std::function<bool(const std::string&)> byName) {
    std::function<bool(const std::shared_ptr<ParameterValue>&)> match;
    // As in OptionsOfAList, an empty predicate must reach the operation still empty.
    if (byName)
      match = [byName](const std::shared_ptr<ParameterValue>& v) { return byName(v->getName()); };
    return option->removeParameterValue(match);
  }
};

// One row of the table: the elements to start from, how to make the predicate, and what must be
// left, answered and offered.
struct RemoveCase {
  const char* name;
  std::vector<std::string> elements;
  // Given the call log, makes the predicate; empty for an empty predicate.
  std::function<std::function<bool(const std::string&)>(Log&)> predicate;
  std::vector<std::string> remaining;
  bool answer;
  // The expected offers, in order and with repeats, since the elements kept so far are offered
  // again after a removal.
  Log calls;
};

std::vector<RemoveCase> removeCases() {
  // Works in three steps: the id gives a maker, the maker takes the log, and the result is the
  // predicate. The log belongs to the running case and is held by reference, so it must outlive
  // the predicate.
  auto acceptingId = [](std::string id) {
    return [id](Log& log) {
      return [id, &log](const std::string& name) {
        log.push_back(name);
        return idOf(name) == id;
      };
    };
  };
  // In the first case X1 is offered and goes, the search restarts with Y, reaches X2 and removes
  // it, then restarts and finds only Y. That gives the calls X1, Y, X2, Y.
  return {
      {"every match goes",
       {"X1", "Y", "X2"},
       acceptingId("X"),
       {"Y"},
       true,
       {"X1", "Y", "X2", "Y"}},
      {"the search starts again from the first",
       {"A", "B", "C"},
       acceptingId("C"),
       {"A", "B"},
       true,
       {"A", "B", "C", "A", "B"}},
      {"no match", {"A", "B"}, acceptingId("Z"), {"A", "B"}, false, {"A", "B"}},
      {"empty list", {}, acceptingId("A"), {}, false, {}},
      {"each pass starts from the caller's predicate",
       {"A", "B", "C", "D"},
       [](Log& log) {
         // Accepts the second element it is offered; the count lives in the function object.
         return [&log, offered = 0](const std::string& name) mutable {
           // The count starts from 0 in each pass only if the pass works on a fresh copy of the
           // caller's predicate. Then A, B removes B, A, C removes C, A, D removes D, and a last
           // pass offers A alone. Were the count carried on, it would be past 2 after B, and C and
           // D would stay.
           log.push_back(name);
           return ++offered == 2;
         };
       },
       {"A"},
       true,
       {"A", "B", "A", "C", "A", "D", "A"}},
      {"empty predicate on an empty list", {}, nullptr, {}, false, {}},
  };
}

// Runs the whole table on a fresh object per case and then adds the one case that ends in an
// exception, which the table has no field for.
template <class Lists>
void runRemoveCases() {
  for (const RemoveCase& c : removeCases()) {
    SCOPED_TRACE(std::string(Lists::kind) + ": " + c.name);
    Lists lists;
    for (const auto& name : c.elements) lists.add(name);
    Log calls;
    // The predicate is made here because it needs the log of this case. A case without a maker
    // passes an empty function.
    const bool answer = lists.remove(c.predicate ? c.predicate(calls) : nullptr);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(lists.names(), c.remaining);
    EXPECT_EQ(calls, c.calls);
  }
  Lists lists;
  lists.add("A");
  // An empty predicate fails only when it is called. The table shows that an empty list answers
  // false, while here there is one element to ask about, so the call throws.
  EXPECT_THROW(lists.remove(nullptr), std::bad_function_call);
  // The exception leaves the element where it was.
  EXPECT_EQ(lists.names(), (std::vector<std::string>{"A"}));
}

TEST(VariationEditTest, RemoveOptionRemovesEveryMatchRestartingAfterEachRemoval) {
  runRemoveCases<OptionsOfAList>();
}

// Parameter values follow the same rules as options, down to the order of the calls.
TEST(VariationEditTest, RemoveParameterValueRemovesEveryMatchRestartingAfterEachRemoval) {
  runRemoveCases<ValuesOfAnOption>();
}

// The predicate appends to the list that is being searched, so the removal has to cope with a list
// that grows between two offers.
TEST(VariationEditTest, APredicateThatChangesTheListDuringRemovalDoesNotBreakIt) {
  OptionsOfAList lists;
  for (const char* name : {"A", "B", "C"}) lists.add(name);
  auto list = lists.list;
  // The list starts with 3 options. A is offered and adds a D, then B goes, which leaves A, C, D.
  // The new pass offers A again and adds a second D, and nothing more matches.
  const bool answer = list->removeOption([list](const std::shared_ptr<VariationOption>& option) {
    if (option->getName() == "A") list->addOption(VariationOption::create("D", "", ""));
    return option->getName() == "B";
  });
  // B went, but the list grew by more: the answer compares the lengths.
  EXPECT_FALSE(answer);
  // The list has 4 options now against 3 at the start, so it did not get shorter although B was
  // removed. The two Ds stand for the two times A was offered.
  EXPECT_EQ(lists.names(), (std::vector<std::string>{"A", "C", "D", "D"}));
}

// Unlike removal, replacement does not start again after a match: each option is offered to the
// predicate once.
TEST(VariationEditTest, ReplaceOptionIsOnePassOverTheOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> accepted;
    bool replacerGivesNothing;
    std::vector<std::string> result;
    // True only if an option was really replaced. In the second case B matches, but the replacer
    // gives nothing and the answer is false.
    bool answer;
    // The options the replacer was asked about, which includes a match it then gives nothing for.
    Log replaced;
  };
  const std::vector<Case> cases = {
      {"two matches, both replaced", {"A", "C"}, false, {"A'", "B", "C'"}, true, {"A", "C"}},
      {"empty replacement keeps the option", {"B"}, true, {"A", "B", "C"}, false, {"B"}},
      {"no match", {}, false, {"A", "B", "C"}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsOfAList lists;
    for (const char* name : {"A", "B", "C"}) lists.add(name);
    Log offered;
    Log replaced;
    const bool answer = lists.list->replaceOption(
        [&](const std::shared_ptr<VariationOption>& option) {
          offered.push_back(option->getName());
          // Matches by the whole name, so a replacement such as A' is not equal to A.
          return std::find(c.accepted.begin(), c.accepted.end(), option->getName()) !=
                 c.accepted.end();
        },
        [&](const std::shared_ptr<VariationOption>& option) -> std::shared_ptr<VariationOption> {
          replaced.push_back(option->getName());
          if (c.replacerGivesNothing) return nullptr;
          // The replacement is accepted too, but one pass does not offer it again.
          return VariationOption::create(option->getName() + "'", "", "");
        });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(lists.names(), c.result);
    // The same three offers in all the cases: a replaced option is followed by its old neighbour,
    // and neither A' nor C' is offered.
    EXPECT_EQ(offered, (Log{"A", "B", "C"}));
    EXPECT_EQ(replaced, c.replaced);
  }
}

// Both functions are checked before the pass begins. This differs from removeOption, where an
// empty predicate throws as soon as there is an element.
TEST(VariationEditTest, ReplaceOptionWithAnEmptyFunctionCallsNothing) {
  OptionsOfAList lists;
  lists.add("A");
  int calls = 0;
  // Would accept the option if it were called, so a pass that ran at all would show in the count.
  auto match = [&calls](const std::shared_ptr<VariationOption>&) { return ++calls > 0; };
  auto replacer = [&calls](const std::shared_ptr<VariationOption>&) {
    ++calls;
    return VariationOption::create("Z", "", "");
  };
  // Without a replacer the predicate is not asked either, which is why the count stays 0.
  EXPECT_FALSE(lists.list->replaceOption(match, nullptr));
  EXPECT_FALSE(lists.list->replaceOption(nullptr, replacer));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lists.names(), (std::vector<std::string>{"A"}));
}

// Dependent variations told apart by GUID; the name tells the objects apart.
std::shared_ptr<StudyVariation> variation(const std::string& guid, const std::string& name) {
  // No values are needed, as only the GUID and the name matter to these tests.
  return ParameterVariationList::create(guid, name, thickness(), {});
}

// The argument serves as a carrier of the GUID. It is a separate object named probe, so a
// comparison by pointer would find nothing.
TEST(VariationEditTest, RemoveDependentVariationRemovesOnlyTheFirstGUIDMatch) {
  const auto first = variation("G", "first");
  const auto other = variation("H", "other");
  const auto second = variation("G", "second");
  struct Case {
    const char* name;
    std::shared_ptr<StudyVariation> argument;
    // The answer is the stored object that left the option and not the argument, or an empty
    // pointer if nothing was removed.
    std::shared_ptr<StudyVariation> removed;
    std::vector<std::string> remaining;
  };
  const std::vector<Case> cases = {
      {"first of two matches", variation("G", "probe"), first, {"other", "second"}},
      {"no match", variation("Q", "probe"), nullptr, {"first", "other", "second"}},
      {"empty argument", nullptr, nullptr, {"first", "other", "second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new option per case, because the first case takes an element out; the three variations
    // themselves are shared and stay unchanged.
    auto option = VariationOption::create("o", {first, other, second}, "", "");
    // Shared pointers compare by address, so this tells the first match from the second although
    // both have the GUID G.
    EXPECT_EQ(option->removeDependentVariation(c.argument), c.removed);
    EXPECT_EQ(namesOf(option->getDependentVariations()), c.remaining);
  }
}

// Removal stops at the first match, but replacement goes through all of them.
TEST(VariationEditTest, ReplaceDependentVariationReplacesEveryGUIDMatch) {
  const auto first = variation("G", "first");
  const auto other = variation("H", "other");
  const auto second = variation("G", "second");
  // Has the GUID of the two it replaces, so it serves both as the argument to search by and as the
  // replacement.
  const auto newVersion = variation("G", "new");
  struct Case {
    const char* name;
    std::shared_ptr<StudyVariation> argument;
    bool replacerGivesNothing;
    bool answer;
    std::vector<std::string> result;
    // The stored variations handed to the replacer. Those with another GUID are left out, and so
    // is the new version, although its GUID matches: what was put in is not offered again.
    Log offered;
  };
  const std::vector<Case> cases = {
      {"every match gets the new version",
       newVersion,
       false,
       true,
       {"new", "other", "new"},
       {"first", "second"}},
      {"empty replacement keeps them",
       newVersion,
       true,
       false,
       {"first", "other", "second"},
       {"first", "second"}},
      {"no match", variation("Q", "probe"), false, false, {"first", "other", "second"}, {}},
      {"empty argument", nullptr, false, false, {"first", "other", "second"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto option = VariationOption::create("o", {first, other, second}, "", "");
    Log offered;
    const bool answer = option->replaceDependentVariation(
        c.argument,
        [&](const std::shared_ptr<StudyVariation>& stored) -> std::shared_ptr<StudyVariation> {
          offered.push_back(stored->getName());
          return c.replacerGivesNothing ? nullptr : newVersion;
        });
    EXPECT_EQ(answer, c.answer);
    // In the first case the same object ends up in both places, and other keeps its position
    // between them.
    EXPECT_EQ(namesOf(option->getDependentVariations()), c.result);
    EXPECT_EQ(offered, c.offered);
  }
  auto option = VariationOption::create("o", {first}, "", "");
  // A match exists here, but without a replacer the answer is false and the stored variation
  // stays.
  EXPECT_FALSE(option->replaceDependentVariation(newVersion, nullptr));
  EXPECT_EQ(option->getDependentVariations()[0], first);
}

}  // namespace
}  // namespace Brevant
