// The walks over variation and selection trees: call order, when lists are
// fetched, early stops, and the callbacks copied down each step of the walk.
#include <gtest/gtest.h>

#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/Visitors.h>
#include <brevant/variations/impl/ParameterVariation.h>
#include <brevant/variations/impl/VariationOptionList.h>
#include <brevant/variations/impl/VariationOptionSelection.h>

#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::parameterValue;
using Testing::thickness;

using Log = std::vector<std::string>;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;
using Selections = std::vector<std::shared_ptr<VariationSelection>>;

// An option list that notes when the walk fetches its options.
class SpyList : public Impl::VariationOptionList {
 public:
  // The guid is copied by the first call and moved by the second; in the opposite order setGUID
  // would receive a moved-from string.
  SpyList(std::string guid, Log& log) : log_(log) {
    setGUID(guid);
    setName(std::move(guid));
  }
  // Logs before delegating, so the entry's place in the log shows when the walk asked for the
  // options, relative to the callbacks that write to the same log.
  std::vector<std::shared_ptr<VariationOption>> getOptions() const override {
    log_.push_back("fetch " + getName());
    return Impl::VariationOptionList::getOptions();
  }

 private:
  // Held by reference so that callbacks and list write into one sequence; the log must outlive the
  // list. It also lets the const getOptions append to it.
  Log& log_;
};

// Uses one name as both guid and name, so that log lines identify the entry.
std::shared_ptr<StudyVariation> parameterList(const std::string& name) {
  return ParameterVariationList::create(name, name, thickness(), {Value::create(1)});
}

// The callbacks capture this, so a recorder must stay in place while a walk runs. Copies of a
// callback made during the walk still write to the one log.
struct Recorder {
  Log log;
  // Accepts an empty pointer because the walk passes null list entries on to this callback.
  std::function<void(std::shared_ptr<StudyVariation>)> onVariation() {
    return [this](std::shared_ptr<StudyVariation> v) {
      log.push_back("variation " + (v ? v->getName() : std::string("<empty>")));
    };
  }
  std::function<void(std::shared_ptr<ParameterValue>)> onParameterValue() {
    return [this](std::shared_ptr<ParameterValue> v) { log.push_back("value " + v->getName()); };
  }
  std::function<void(std::shared_ptr<ParameterVariation>)> onParameterVariation() {
    return [this](std::shared_ptr<ParameterVariation> v) {
      log.push_back("parameter " + v->getName());
    };
  }
};

TEST(VisitorsTest, VisitsVariationsDepthFirstInTheDocumentedOrder) {
  Recorder recorder;
  // A range nested in option o1, to show that variations below an option reach both the general
  // and the parameter callback.
  const auto q = ParameterVariationRange::create("Q", "Q", thickness(), Value::create(0),
                                                 Value::create(1), Value::create(1));
  const auto list = std::make_shared<SpyList>("L", recorder.log);
  list->addOption(VariationOption::create("o1", {parameterValue("A", 1)}, {q}, "", ""));
  list->addOption(VariationOption::create("o2", {parameterValue("B", 2)}, {}, "", ""));
  visitStudyVariations({parameterList("P"), list, nullptr}, recorder.onVariation(),
                       recorder.onParameterValue(), recorder.onParameterVariation());
  // L is announced before its options are fetched, and they are fetched once for both options.
  // Within o1 the value A comes before the nested Q, and o1 is finished before o2 gives B. The
  // null entry reaches the variation callback and no other.
  EXPECT_EQ(recorder.log, (Log{"variation P", "parameter P", "variation L", "fetch L", "value A",
                               "variation Q", "parameter Q", "value B", "variation <empty>"}));
}

// Variations of the host's own classes: a parameter variation that is
// neither a list nor a range, and a variation of no kind the library knows.
class HostParameterVariation : public Impl::ParameterVariation {
 public:
  explicit HostParameterVariation(std::string name) : Impl::ParameterVariation(name, name) {}
  const char* getJSONType() const override { return "HostParameterVariation"; }
  void toJSON(json& target) const override { target = createJSON(); }
};

// Derives from the general variation base only, so the walk has no more specific callback to call
// for it.
class HostVariation : public Impl::StudyVariation {
 public:
  explicit HostVariation(std::string name) { setName(std::move(name)); }
  const char* getJSONType() const override { return "HostVariation"; }
  void toJSON(json& target) const override { target = createJSON(); }
};

// H gets a "parameter" line through its base class alone, while V gets just its "variation" line.
// The value callback is null, which the walk must tolerate next to two set ones.
TEST(VisitorsTest, AnyParameterVariationReachesTheParameterVariationCallback) {
  Recorder recorder;
  visitStudyVariations({std::make_shared<HostParameterVariation>("H"),
                        std::make_shared<HostVariation>("V"), parameterList("P")},
                       recorder.onVariation(), nullptr, recorder.onParameterVariation());
  EXPECT_EQ(recorder.log,
            (Log{"variation H", "parameter H", "variation V", "variation P", "parameter P"}));
}

// The list does hold an option, so an empty log proves that the walk skipped the fetch, not that
// there was nothing to find.
TEST(VisitorsTest, WithoutCallbacksNothingIsCalledOrFetched) {
  Log log;
  const auto list = std::make_shared<SpyList>("L", log);
  list->addOption(VariationOption::create("o", "", ""));
  visitStudyVariations({list}, nullptr, nullptr, nullptr);
  EXPECT_TRUE(log.empty());
}

// With only the value callback set, the walk must still descend through both lists. Option o1
// gives A and B, then its nested list gives C, and only then does o2 give D.
TEST(VisitorsTest, ParameterValuesOfNestedListsComeAfterThoseOfTheHoldingOption) {
  Recorder recorder;
  const auto inner = VariationOptionList::create(
      "I", "I", {VariationOption::create("i1", {parameterValue("C", 3)}, {}, "", "")}, "", "");
  const auto outer = VariationOptionList::create(
      "O", "O",
      {VariationOption::create("o1", {parameterValue("A", 1), parameterValue("B", 2)}, {inner}, "",
                               ""),
       VariationOption::create("o2", {parameterValue("D", 4)}, {}, "", "")},
      "", "");
  visitStudyVariations({outer}, nullptr, recorder.onParameterValue(), nullptr);
  EXPECT_EQ(recorder.log, (Log{"value A", "value B", "value C", "value D"}));
}

// The list starts empty and its own callback adds the option. Were the options fetched before that
// call, "Late" would never be seen.
TEST(VisitorsTest, OptionsAreFetchedAfterTheVariationCallback) {
  const auto list = VariationOptionList::create("L", "L", {}, "", "");
  Log values;
  visitStudyVariations(
      {list},
      [](std::shared_ptr<StudyVariation> v) {
        // The cast result is used unchecked: the callback runs only for this one option list, as
        // the added option holds no variations of its own.
        std::dynamic_pointer_cast<VariationOptionList>(v)->addOption(
            VariationOption::create("late", {parameterValue("Late", 1)}, {}, "", ""));
      },
      [&values](std::shared_ptr<ParameterValue> v) { values.push_back(v->getName()); }, nullptr);
  EXPECT_EQ(values, Log{"Late"});
}

// The lambda keeps depth by value, so each copy of the callback counts for itself, while everyCall
// and seen are references shared by all copies. The two counters together reveal where the walk
// copies.
TEST(VisitorsTest, EachStepStartsFromItsParentsCopyOfTheCallbacks) {
  const auto inner = VariationOptionList::create(
      "I", "I", {VariationOption::create("i", {parameterList("Deep")}, "", "")}, "", "");
  const auto list = VariationOptionList::create(
      "L", "L",
      {VariationOption::create("a", {parameterList("A1"), inner}, "", ""),
       VariationOption::create("b", {parameterList("B1")}, "", "")},
      "", "");
  Log seen;
  int everyCall = 0;
  visitStudyVariations(
      {parameterList("P"), list, parameterList("Q")},
      [&seen, &everyCall, depth = 0](std::shared_ptr<StudyVariation> v) mutable {
        ++depth;
        ++everyCall;
        seen.push_back(v->getName() + "=" + std::to_string(depth));
      },
      nullptr, nullptr);
  EXPECT_EQ(seen, (Log{"P=1", "L=1", "A1=2", "I=2", "Deep=3", "B1=2", "Q=1"}));
  EXPECT_EQ(everyCall, 7);
}

std::shared_ptr<VariationSelection> valueSelection(const std::string& name) {
  return ParameterValueSelection::create(name, name, parameterValue(name, 1));
}

// Passes no parameter values, so the "value" lines in a log come from value selections alone.
std::shared_ptr<VariationOptionSelection> optionSelection(const std::string& name,
                                                          const Selections& dependents) {
  return VariationOptionSelection::create(name, name, {}, dependents);
}

struct SelectionRecorder {
  Log log;
  std::string stopAt;  // the name at which the callback of `stopKind` answers true
  // Left empty it equals none of the kinds passed to answer, so the walk runs to its end.
  std::string stopKind;
  // Logs before it decides, so the call that stops the walk is itself the last log entry.
  bool answer(const std::string& kind, const std::string& name) {
    log.push_back(kind + " " + name);
    return kind == stopKind && name == stopAt;
  }
  std::function<bool(std::shared_ptr<VariationOptionSelection>)> onOption() {
    return [this](std::shared_ptr<VariationOptionSelection> s) {
      return answer("option", s->getName());
    };
  }
  std::function<bool(std::shared_ptr<ParameterValueSelection>)> onValue() {
    return [this](std::shared_ptr<ParameterValueSelection> s) {
      return answer("value", s->getName());
    };
  }
  // Null entries are logged as "<empty>" because the walk hands them to this callback too.
  std::function<bool(std::shared_ptr<VariationSelection>)> onSelection() {
    return [this](std::shared_ptr<VariationSelection> s) {
      return answer("selection", s ? s->getName() : std::string("<empty>"));
    };
  }
};

TEST(VisitorsTest, SelectionWalkStopsAtTheFirstTrueAnswer) {
  // V2 sits two levels down and V3 follows at the top level, so a stop inside O1 shows whether it
  // ends the whole walk or just the current branch.
  const Selections selections = {
      optionSelection("O1", {valueSelection("V1"), optionSelection("O2", {valueSelection("V2")})}),
      valueSelection("V3"), nullptr};
  // The three flags choose which callbacks are passed; calls is the full expected log, ending with
  // the call that answered true.
  struct Case {
    const char* name;
    std::string stopKind, stopAt;
    bool option, value, selection;
    Log calls;
  };
  // For each selection the general callback comes before the one for its kind. A true answer to
  // "selection O1" therefore prevents even "option O1", and stopping at option O2 leaves out V2
  // below it as well as V3 after it. With values only, the walk still descends through O1 and O2
  // to reach V2.
  const std::vector<Case> cases = {
      {"all callbacks, no stop",
       "",
       "",
       true,
       true,
       true,
       {"selection O1", "option O1", "selection V1", "value V1", "selection O2", "option O2",
        "selection V2", "value V2", "selection V3", "value V3", "selection <empty>"}},
      {"values only, until one answers true",
       "value",
       "V2",
       false,
       true,
       false,
       {"value V1", "value V2"}},
      {"first top-level selection found", "selection", "O1", true, true, true, {"selection O1"}},
      {"an option selection found skips its dependents and ends the walk",
       "option",
       "O2",
       true,
       true,
       true,
       {"selection O1", "option O1", "selection V1", "value V1", "selection O2", "option O2"}},
      {"nested value found ends the walk",
       "value",
       "V1",
       true,
       true,
       true,
       {"selection O1", "option O1", "selection V1", "value V1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The initializer follows the recorder's member order, stopAt before stopKind, which is the
    // reverse of the order in Case.
    SelectionRecorder recorder{{}, c.stopAt, c.stopKind};
    visitVariationSelection(selections, c.option ? recorder.onOption() : nullptr,
                            c.value ? recorder.onValue() : nullptr,
                            c.selection ? recorder.onSelection() : nullptr);
    EXPECT_EQ(recorder.log, c.calls);
  }
}

// The same copying rule as for variations, with a callback that answers false so that the walk
// covers everything. V1 and O2 both start from the copy that counted O1 and show 2, V2 shows 3,
// and V3 starts again at 1.
TEST(VisitorsTest, SelectionWalkCopiesCallbacksDownEachStep) {
  const Selections selections = {
      optionSelection("O1", {valueSelection("V1"), optionSelection("O2", {valueSelection("V2")})}),
      valueSelection("V3")};
  Log seen;
  visitVariationSelection(selections, nullptr, nullptr,
                          [&seen, depth = 0](std::shared_ptr<VariationSelection> s) mutable {
                            seen.push_back(s->getName() + "=" + std::to_string(++depth));
                            return false;
                          });
  EXPECT_EQ(seen, (Log{"O1=1", "V1=2", "O2=2", "V2=3", "V3=1"}));
}

TEST(VisitorsTest, SelectionListsAreFetchedWhenTheWalkReachesThem) {
  // Created as the Impl class because the dependent is added later, during the walk, through
  // addDependentSelection.
  auto option = std::make_shared<Impl::VariationOptionSelection>("O", "O");
  Log values;
  visitVariationSelection(
      {option},
      [](std::shared_ptr<VariationOptionSelection> s) {
        std::dynamic_pointer_cast<Impl::VariationOptionSelection>(s)->addDependentSelection(
            valueSelection("Late"));
        // The answer must be false: true would end the walk before the new dependent is reached.
        // That "Late" is then seen shows that the dependents are read after this callback returns.
        return false;
      },
      [&values](std::shared_ptr<ParameterValueSelection> s) {
        values.push_back(s->getName());
        return false;
      },
      nullptr);
  EXPECT_EQ(values, Log{"Late"});
}

}  // namespace
}  // namespace Brevant
