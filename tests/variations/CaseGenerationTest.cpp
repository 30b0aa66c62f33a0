// Study-case generation: the order of cases, crossing rules, ranges, filters,
// shared selection objects, and the refusals of trees that cannot be expanded.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include <brevant/variations/ParameterValueSelection.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/ParameterVariationRange.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/VariationOptionSelection.h>
#include <brevant/variations/impl/ParameterVariationList.h>
#include <brevant/variations/impl/StudyCase.h>

#include "variations/CaseGeneration.h"
#include "variations/VariationFixtures.h"

namespace Brevant {
namespace {

using Testing::option;
using Testing::options;
using Variations = std::vector<std::shared_ptr<StudyVariation>>;

// The parameter is declared Double even where a list holds strings such as "a1", so these tests
// also rely on generation not checking a value against its parameter's type.
std::shared_ptr<StudyParameter> parameter(const std::string& name) {
  return StudyParameter::create(name, OV::ParameterType::Double, "", {ValueLoc(name)});
}

// The "guid-" prefix is part of what is tested: selections carry the GUID of their variation, and
// one test looks for this prefix on them.
std::shared_ptr<ParameterVariationList> list(const std::string& name,
                                             std::vector<std::shared_ptr<Value>> values) {
  return ParameterVariationList::create("guid-" + name, name, parameter(name), values);
}

std::shared_ptr<ParameterVariationList> texts(const std::string& name,
                                              std::initializer_list<const char*> values) {
  std::vector<std::shared_ptr<Value>> made;
  for (const char* v : values) made.push_back(Value::create(v));
  return list(name, made);
}

// The bounds and the step go through as they are, null included, so that a test can build a range
// with its min or step missing.
std::shared_ptr<ParameterVariationRange> range(const std::string& name, std::shared_ptr<Value> min,
                                               std::shared_ptr<Value> max,
                                               std::shared_ptr<Value> step) {
  return ParameterVariationRange::create("guid-" + name, name, parameter(name), min, max, step);
}

// Writes a selection as short text that expected rows can spell out. A value becomes "L=a1". An
// option becomes "O:Y(M=b1)", with its dependent selections in brackets, each written by a
// recursive call.
std::string describe(const std::shared_ptr<VariationSelection>& selection) {
  if (auto value = std::dynamic_pointer_cast<ParameterValueSelection>(selection)) {
    const json& primitive = value->getParameterValue()->getValue()->getJSON();
    // Strings are written without quotes and everything else as JSON, which is why the double 1
    // from a range reads "R=1.0".
    return value->getName() + "=" +
           (primitive.is_string() ? primitive.get<std::string>() : primitive.dump());
  }
  auto chosen = std::dynamic_pointer_cast<VariationOptionSelection>(selection);
  // The GUID runs list GUID, list name, option, as in "guid-O:O:X". Cutting after the first colon
  // leaves "O:X". The last part is the option's id, or its name when the id is empty, so an option
  // with id "id-a" and name "a" reads "Top:id-a".
  std::string text = chosen->getGUID().substr(chosen->getGUID().find(':') + 1);
  const auto dependents = chosen->getDependentSelections();
  if (!dependents.empty()) {
    text += "(";
    for (std::size_t i = 0; i < dependents.size(); ++i) {
      text += (i ? ", " : "") + describe(dependents[i]);
    }
    text += ")";
  }
  return text;
}

// One line for each case, name first, so that a comparison checks the numbering and the order of
// the cases along with their selections.
std::vector<std::string> describe(const std::vector<std::shared_ptr<StudyCase>>& cases) {
  std::vector<std::string> lines;
  for (const auto& c : cases) {
    std::string line = c->getName() + ":";
    for (const auto& selection : c->getSelections()) line += " " + describe(selection);
    lines.push_back(line);
  }
  return lines;
}

// For selections that do not belong to a named case yet. An empty list gives an empty string,
// which the first-case test uses to mean that there is no case.
std::string describe(const Impl::SelectionList& selections) {
  std::string line;
  for (const auto& selection : selections) line += (line.empty() ? "" : " ") + describe(selection);
  return line;
}

// Option cases come first, then the crossed values. In the worked example O gives X, Y with b1 and
// Y with b2, which is 3 cases; L crossed with R gives 2 * 2 = 4 more, since R stops before its max
// of 3. That makes 7, numbered 0 to 6.
TEST(CaseGenerationTest, WorkedExampleAndItsNestedVariant) {
  struct Case {
    const char* name;
    Variations variations;
    std::vector<std::string> expected;
  };
  const auto L = texts("L", {"a1", "a2"});
  const auto M = texts("M", {"b1", "b2"});
  const auto R = range("R", Value::create(1), Value::create(3), Value::create(1));
  // Inside an option the rule differs from the top level: N's options and M's values are crossed
  // with each other, giving 2 * 2 = 4 cases, with M varying faster than N.
  const auto N = options("N", {option("P"), option("Q")});
  // At the top, options and values add up: two options and three values give 5 cases, not 6. An
  // empty list or range is left out of the product instead of turning it into zero, and a null
  // variation is passed over.
  const std::vector<Case> cases = {
      {"worked example",
       {L, options("O", {option("X"), option("Y", {M})}), R},
       {"StudyCase_0: O:X", "StudyCase_1: O:Y(M=b1)", "StudyCase_2: O:Y(M=b2)",
        "StudyCase_3: L=a1 R=1.0", "StudyCase_4: L=a2 R=1.0", "StudyCase_5: L=a1 R=2.0",
        "StudyCase_6: L=a2 R=2.0"}},
      {"nested option list crossed with a nested list",
       {options("O", {option("Y", {N, M})})},
       {"StudyCase_0: O:Y(N:P, M=b1)", "StudyCase_1: O:Y(N:P, M=b2)", "StudyCase_2: O:Y(N:Q, M=b1)",
        "StudyCase_3: O:Y(N:Q, M=b2)"}},
      {"two lists, the first varying fastest",
       {texts("A", {"a1", "a2"}), texts("B", {"b1", "b2", "b3"})},
       {"StudyCase_0: A=a1 B=b1", "StudyCase_1: A=a2 B=b1", "StudyCase_2: A=a1 B=b2",
        "StudyCase_3: A=a2 B=b2", "StudyCase_4: A=a1 B=b3", "StudyCase_5: A=a2 B=b3"}},
      {"options and values are not crossed at the top",
       {texts("A", {"a1", "a2", "a3"}), options("O", {option("X"), option("Y")})},
       {"StudyCase_0: O:X", "StudyCase_1: O:Y", "StudyCase_2: A=a1", "StudyCase_3: A=a2",
        "StudyCase_4: A=a3"}},
      {"two option lists form a union",
       {options("O", {option("X")}), options("Q", {option("Z")})},
       {"StudyCase_0: O:X", "StudyCase_1: Q:Z"}},
      {"empty range keeps the other dimensions",
       {texts("A", {"a1", "a2"}), range("R", Value::create(5), Value::create(5), Value::create(1))},
       {"StudyCase_0: A=a1", "StudyCase_1: A=a2"}},
      {"nothing to vary", {texts("A", {}), options("O", {}), nullptr}, {}},
      {"no variations", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(StudyCase::create(c.variations)), c.expected);
  }
}

// The order of the cases is a1 b1, a2 b1, a1 b2, a2 b2. So cases 0 and 2 have a1 in common, and
// cases 0 and 1 have b1.
TEST(CaseGenerationTest, SelectionsAreSharedBetweenCasesAndCarryTheirVariation) {
  const auto A = texts("A", {"a1", "a2"});
  const auto B = texts("B", {"b1", "b2"});
  const auto cases = StudyCase::create(Variations{A, B});
  ASSERT_EQ(cases.size(), 4u);
  // Comparing shared pointers compares identity: both cases must hold the very same selection
  // object, not two equal ones. A change made to a selection through one case therefore shows in
  // the others.
  EXPECT_EQ(cases[0]->getSelections()[0], cases[2]->getSelections()[0]);
  EXPECT_EQ(cases[0]->getSelections()[1], cases[1]->getSelections()[1]);
  EXPECT_NE(cases[0]->getGUID(), cases[1]->getGUID());
  for (const auto& selection : cases[3]->getSelections()) {
    EXPECT_EQ(selection->getGUID().substr(0, 5), "guid-");
  }
  // The parameter value is new but shares the variation's value object.
  const auto chosen =
      std::dynamic_pointer_cast<ParameterValueSelection>(cases[1]->getSelections()[0]);
  // Identity again: case 1 holds a2, the second value of A, and it must be the list's own object.
  EXPECT_EQ(chosen->getParameterValue()->getValue(), A->getValues()[1]);
  EXPECT_EQ(chosen->getParameterValue()->getName(), "A");
}

// With the range as the only variation, each case has exactly one selection, so index 0 is the
// stepped value. A range that gives nothing yields no cases and thus an empty vector.
std::vector<double> rangeValues(std::shared_ptr<Value> min, std::shared_ptr<Value> max,
                                std::shared_ptr<Value> step) {
  std::vector<double> values;
  for (const auto& c : StudyCase::create(Variations{range("R", min, max, step)})) {
    const auto selection =
        std::dynamic_pointer_cast<ParameterValueSelection>(c->getSelections()[0]);
    // Stepped values are doubles even when the bounds and the step were created from integers.
    EXPECT_EQ(selection->getParameterValue()->getValue()->getType(), OV::ParameterType::Double);
    values.push_back(selection->getParameterValue()->getValue()->get<double>());
  }
  return values;
}

TEST(CaseGenerationTest, RangesStepByRepeatedAdditionAndExcludeMax) {
  EXPECT_EQ(rangeValues(Value::create(0), Value::create(1), Value::create(0.25)),
            (std::vector<double>{0, 0.25, 0.5, 0.75}));
  // Adding 0.1 ten times gives 0.9999999999999999, which is still below 1, so there is an eleventh
  // value. Computing 10 * 0.1 gives exactly 1 and would end the range at ten values, so the way of
  // stepping decides the number of cases.
  const auto tenths = rangeValues(Value::create(0.0), Value::create(1u), Value::create(0.1));
  ASSERT_EQ(tenths.size(), 11u);
  EXPECT_EQ(tenths.back(), 0.9999999999999999);
  // Min is compared with max before the step is looked at: with 2 not below 1 the range is just
  // empty, and the negative step is not refused.
  EXPECT_TRUE(rangeValues(Value::create(2), Value::create(1), Value::create(-1)).empty());
}

// A range takes part only if min < max holds. That comparison is false whenever a bound is NaN, so
// such ranges are empty as well, and a zero or NaN step in an empty range raises nothing.
TEST(CaseGenerationTest, RangesWhoseMinIsNotBelowMaxAddNoDimensionWhateverTheirBounds) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double min, max, step;
  };
  const std::vector<Case> cases = {
      {"min +inf, max 0", inf, 0, 1},
      {"min 0, max -inf", 0, -inf, 1},
      {"NaN min", nan, 1, 1},
      {"NaN max", 0, nan, 1},
      {"both +inf", inf, inf, 1},
      {"both -inf", -inf, -inf, 1},
      {"NaN bounds, NaN step", nan, nan, nan},
      {"min above max, zero step", 2, 1, 0},
  };
  const auto A = texts("A", {"a1", "a2"});
  const auto holder = options("O", {option("X", {texts("B", {"b1"})})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto R = range("R", Value::create(c.min), Value::create(c.max), Value::create(c.step));
    EXPECT_EQ(describe(StudyCase::create(Variations{A, R})),
              (std::vector<std::string>{"StudyCase_0: A=a1", "StudyCase_1: A=a2"}));

    // The flat listing does not go through case generation, so its treatment of empty ranges is
    // checked separately.
    std::vector<std::shared_ptr<VariationSelection>> flat;
    OptionFilter acceptAll;
    Impl::createVariationSelections(R, acceptAll, true, flat);
    EXPECT_TRUE(flat.empty());

    // The builder behind finding a run's case, with the range at the top and inside an option.
    const auto nested = options("N", {option("Y", {R, texts("C", {"c1"})})});
    // The empty filter admits no option but leaves value lists alone, so A still gives a case.
    EXPECT_EQ(describe(Impl::firstCaseSelections(Variations{A, R}, {})), "A=a1");
    // Here R is dropped twice, at the top and among Y's dependents, without making option Y itself
    // disappear.
    EXPECT_EQ(describe(Impl::firstCaseSelections(Variations{R, nested}, {{"guid-N", {"Y"}}})),
              "N:Y(C=c1)");
  }
}

// All these ranges would have values or lack a bound or step, so they must raise instead of
// counting as empty. The same kind and text are expected from the case builder, the flat listing
// and the first-case builder; a change to one message has to reach all three.
TEST(CaseGenerationTest, RangesThatCannotBeSteppedAreRefusedBeforeAnyCase) {
  const double inf = std::numeric_limits<double>::infinity();
  // This is 2^53, from where neighbouring doubles are 2 apart. Adding 1 to it lands halfway and
  // rounds back to 2^53, so a step of 1 never gets further.
  const double two53 = 9007199254740992.0;
  struct Case {
    const char* name;
    std::shared_ptr<Value> min, max, step;
    std::string expected;  // the kind and text of what is raised
  };
  // Both kinds derive from std::logic_error, so catching by base class would not tell them apart.
  // The names given by typeid differ between compilers, hence they are asked for here and not
  // written out.
  const std::string lengthError = typeid(std::length_error).name();
  const std::string invalidArgument = typeid(std::invalid_argument).name();
  // Whichever limit is met first decides the refusal. From 2^53 - 2^30 the stepping stalls after
  // 2^30 steps, within the limit, and the text names 2^53, where it stalled, not min. From 2^53 -
  // 2^31 the count passes 2147483647 before the stall. A max of 2147483647.5 gives the values 0 to
  // 2147483647, one too many.
  const std::vector<Case> cases = {
      {"zero step", Value::create(0), Value::create(1), Value::create(0),
       invalidArgument + ": range variation 'R' has a step that is zero or negative"},
      {"negative step", Value::create(0), Value::create(1), Value::create(-0.5),
       invalidArgument + ": range variation 'R' has a step that is zero or negative"},
      {"negative infinite step", Value::create(0), Value::create(1), Value::create(-inf),
       invalidArgument + ": range variation 'R' has a step that is zero or negative"},
      {"step too small to advance", Value::create(two53), Value::create(two53 + 4),
       Value::create(1),
       invalidArgument +
           ": range variation 'R' has a step too small to advance from 9007199254740992.000000"},
      {"step too small to advance after a billion values", Value::create(two53 - 1073741824.0),
       Value::create(2 * two53), Value::create(1),
       invalidArgument +
           ": range variation 'R' has a step too small to advance from 9007199254740992.000000"},
      {"infinite min", Value::create(-inf), Value::create(0), Value::create(1),
       invalidArgument + ": range variation 'R' has a step too small to advance from -inf"},
      {"both bounds infinite", Value::create(-inf), Value::create(inf), Value::create(1),
       invalidArgument + ": range variation 'R' has a step too small to advance from -inf"},
      {"infinite max", Value::create(0), Value::create(inf), Value::create(1),
       lengthError + ": range variation 'R' gives more than 2147483647 values"},
      {"one value more than can be numbered", Value::create(0), Value::create(2147483647.5),
       Value::create(1), lengthError + ": range variation 'R' gives more than 2147483647 values"},
      {"the limit passed before the step stalls", Value::create(two53 - 2147483648.0),
       Value::create(2 * two53), Value::create(1),
       lengthError + ": range variation 'R' gives more than 2147483647 values"},
      {"missing step", Value::create(0), Value::create(1), nullptr,
       invalidArgument + ": range variation 'R' has no step value"},
      {"missing min", nullptr, Value::create(1), Value::create(1),
       invalidArgument + ": range variation 'R' has no min value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto R = range("R", c.min, c.max, c.step);
    const auto raised = [](const auto& call) {
      try {
        call();
      } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
      }
      return std::string("nothing raised");
    };
    // The list A comes before the range and could be expanded on its own. That the output stays
    // empty shows that the refusal comes before the first case is appended.
    std::vector<std::shared_ptr<StudyCase>> out;
    OptionFilter filter;
    EXPECT_EQ(raised([&] {
                Impl::StudyCase::create(Variations{texts("A", {"a"}), R}, filter, true, out);
              }),
              c.expected);
    EXPECT_TRUE(out.empty());
    std::vector<std::shared_ptr<VariationSelection>> flat;
    EXPECT_EQ(raised([&] { Impl::createVariationSelections(R, filter, true, flat); }), c.expected);
    EXPECT_TRUE(flat.empty());
    EXPECT_EQ(raised([&] {
                Impl::firstCaseSelections(Variations{texts("A", {"a"}), R}, {});
              }),
              c.expected);
  }
  // A bound that is not a number is reported by the JSON library's own exception, which passes
  // through generation with its text unchanged.
  try {
    StudyCase::create(
        Variations{range("R", Value::create("x"), Value::create(1), Value::create(1))});
    FAIL();
  } catch (const json::type_error& e) {
    EXPECT_STREQ(e.what(), "[json.exception.type_error.302] type must be number, but is string");
  }
  // About 1e15 values: refused through the count, as walking through them all would not end in
  // reasonable time.
  EXPECT_THROW(StudyCase::create(Variations{
                   range("R", Value::create(0), Value::create(1e12), Value::create(1e-3))}),
               std::length_error);
}

// Each row is what plain repeated addition yields while the value is below max. An infinite step
// gives min and then infinity, which ends the range. A NaN step, or -inf plus +inf, makes the next
// value NaN, and NaN is below nothing, so only min remains.
TEST(CaseGenerationTest, RangesAtTheEndsOfADoubleGiveWhatTheSteppingGives) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double largest = std::numeric_limits<double>::max();
  const double two53 = 9007199254740992.0;
  struct Case {
    const char* name;
    double min, max, step;
    std::vector<double> expected;
  };
  // Dividing the span by the step would fail here. For -1e308 to 1e308 the difference overflows to
  // infinity, yet there are just two values. In the last row 10 / 3 suggests four values, but 2^53
  // + 5 rounds to + 4, + 7 rounds to + 8, and + 11 rounds to + 12, which is max, leaving three.
  const std::vector<Case> cases = {
      {"infinite step", 0, 1, inf, {0}},
      {"NaN step", 0, 1, nan, {0}},
      {"infinite step from -inf", -inf, 0, inf, {-inf}},
      {"NaN step from -inf to +inf", -inf, inf, nan, {-inf}},
      {"the ends of a double, max - min overflowing", -1e308, 1e308, 1e308, {-1e308, 0}},
      {"an infinite max reached by overflow", 0, inf, 1e308, {0, 1e308}},
      {"the largest step from the lowest double", -largest, inf, largest, {-largest, 0, largest}},
      {"ties to even, not min + k * step",
       two53 + 2,
       two53 + 12,
       3,
       {two53 + 2, two53 + 4, two53 + 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto R = range("R", Value::create(c.min), Value::create(c.max), Value::create(c.step));
    const auto valueOf = [](const std::shared_ptr<VariationSelection>& selection) {
      return std::dynamic_pointer_cast<ParameterValueSelection>(selection)
          ->getParameterValue()
          ->getValue()
          ->get<double>();
    };
    std::vector<double> generated;
    for (const auto& made : StudyCase::create(Variations{R})) {
      ASSERT_EQ(made->getSelections().size(), 1u);
      generated.push_back(valueOf(made->getSelections()[0]));
    }
    // The doubles are compared exactly, without tolerance, because the rounding of each addition
    // is part of the expected result.
    EXPECT_EQ(generated, c.expected);

    std::vector<std::shared_ptr<VariationSelection>> flat;
    OptionFilter acceptAll;
    Impl::createVariationSelections(R, acceptAll, true, flat);
    std::vector<double> listed;
    for (const auto& selection : flat) listed.push_back(valueOf(selection));
    EXPECT_EQ(listed, c.expected);

    // The first case takes min itself as the range's value; the added list shows that the other
    // dimension is still there beside it.
    const auto first = Impl::firstCaseSelections(Variations{R, texts("A", {"a1"})}, {});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(valueOf(first[0]), c.expected.front());
  }
}

// The variation is named in the text, as the list has no parameter whose name could be given. Its
// one value makes sure that the list is not passed over as empty.
TEST(CaseGenerationTest, VariationsWithoutTheirParameterAreRefused) {
  const auto noParameter = ParameterVariationList::create(
      "g", "nameless", nullptr, std::vector<std::shared_ptr<Value>>{Value::create(1)});
  try {
    StudyCase::create(Variations{noParameter});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "parameter variation 'nameless' has no parameter");
  }
}

// What counts as a cycle is a list met again below itself, not a list met twice. S sits under both
// X and Y and is expanded for each, giving 2 + 2 = 4 cases.
TEST(CaseGenerationTest, CyclesAreRefusedButSharedBranchesAreNot) {
  const auto shared = texts("S", {"s1", "s2"});
  const auto twice = options("O", {option("X", {shared}), option("Y", {shared})});
  EXPECT_EQ(StudyCase::create(Variations{twice}).size(), 4u);

  const auto looping = option("Z");
  const auto outer = options("Outer", {looping});
  // Closes the loop Outer, Z, Inner, W, Outer. It has to be done after Outer exists, and it works
  // because Outer holds the same option object that is changed here.
  looping->addDependentVariation(options("Inner", {option("W", {outer})}));
  EXPECT_THROW(StudyCase::create(Variations{outer}), std::logic_error);
  std::vector<std::shared_ptr<VariationSelection>> flat;
  OptionFilter filter;
  EXPECT_THROW(Impl::createVariationSelections(outer, filter, true, flat), std::logic_error);
  // Takes the loop apart again, so that objects holding one another through shared pointers can be
  // freed.
  looping->removeDependentVariation(looping->getDependentVariations()[0]);
}

// Four lists of 1000 values give 1000^4 = 1e12 cases from only 4000 value entries, so the refusal
// has to come from multiplying the counts, not from filling memory.
TEST(CaseGenerationTest, CountsThatCannotBeNumberedAreRefusedBeforeAllocating) {
  Variations variations;
  std::vector<std::shared_ptr<Value>> thousand;
  for (int i = 0; i < 1000; ++i) thousand.push_back(Value::create(i));
  for (int i = 0; i < 4; ++i) variations.push_back(list("D" + std::to_string(i), thousand));
  EXPECT_THROW(StudyCase::create(variations), std::length_error);
}

// An option is admitted if its id is in the set stored under its list's GUID, or if an option
// nested below it is admitted. A nested value list is not enough: "lonely" never appears in the
// expected rows.
TEST(CaseGenerationTest, FilterAdmitsOptionsByIdAndThroughNestedAdmittedOptions) {
  // The option made below has an empty id but the name "b". A filter of "b" must give one case and
  // not two, which shows that case generation matches the id and not the name.
  const auto inner = options("Inner", {option("deep"), option("other")});
  const auto withEmptyId =
      VariationOption::create("", "b", std::vector<std::shared_ptr<ParameterValue>>{}, "", "");
  const auto top =
      options("Top", {option("a"), option("b"), option("c"), withEmptyId, option("holder", {inner}),
                      option("lonely", {texts("M", {"m"})})});
  struct Case {
    const char* name;
    OptionFilter filter;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"id in the set", {{"guid-Top", {"b"}}}, {"StudyCase_0: Top:b"}},
      {"nested list named", {{"guid-Inner", {"deep"}}}, {"StudyCase_0: Top:holder(Inner:deep)"}},
      {"list without entry admits nothing", {{"unknown", {"a"}}}, {}},
      {"empty id matches only an empty text", {{"guid-Top", {""}}}, {"StudyCase_0: Top:b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionFilter filter = c.filter;
    // The filter works on options only, so the case for A follows in each row, numbered after the
    // admitted options: StudyCase_1 after one option, StudyCase_0 when none is admitted.
    EXPECT_EQ(describe(StudyCase::create(Variations{top, texts("A", {"x"})}, filter)), [&] {
      auto expected = c.expected;
      expected.push_back("StudyCase_" + std::to_string(expected.size()) + ": A=x");
      return expected;
    }());
  }
}

// The flat listing has rules of its own: it matches an option's name, here "a" with the id "id-a",
// where case generation matches the id. It also admits an option for any dependent selection, so
// "values" gets in through M alone.
TEST(CaseGenerationTest, FlatSelectionsAdmitByNameOrByAnyDependentSelection) {
  const auto top = options(
      "Top",
      {VariationOption::create("id-a", "a", std::vector<std::shared_ptr<ParameterValue>>{}, "", ""),
       VariationOption::create("id-b", "b", std::vector<std::shared_ptr<ParameterValue>>{}, "", ""),
       option("values", {texts("M", {"m1", "m2", "m3"})})});
  OptionFilter filter = {{"guid-Top", {"a"}}};
  std::vector<std::shared_ptr<VariationSelection>> out;
  Impl::createVariationSelections(top, filter, false, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(describe(out[0]), "Top:id-a");
  // Nothing is crossed here: the three values of M stand side by side in one selection, where case
  // generation would make three cases.
  EXPECT_EQ(describe(out[1]), "Top:values(M=m1, M=m2, M=m3)");

  out.clear();
  // The filter has no entry for this list, and still both values are given.
  Impl::createVariationSelections(texts("A", {"x", "y"}), filter, false, out);
  EXPECT_EQ(out.size(), 2u);
}

TEST(CaseGenerationTest, CaseSelectionsAppendAndTheEnumeratorStopsEarly) {
  const Variations variations = {texts("A", {"a1", "a2"}), texts("B", {"b1", "b2"})};
  // Starts with one empty entry, so that 1 + 2 * 2 = 5 proves that new entries are appended and
  // what was there is kept.
  std::vector<Impl::SelectionList> cases(1);
  Impl::createCaseSelections(variations, {}, true, cases);
  EXPECT_EQ(cases.size(), 5u);
  const Impl::CaseEnumerator enumerator(variations, {}, true);
  EXPECT_EQ(enumerator.size(), 4u);
  int visited = 0;
  // The callback's result tells whether to go on. It returns true on the first visit and false on
  // the second, so two of the four cases are seen.
  enumerator.forEach([&visited](Impl::SelectionList&&) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
}

// What `make` gives, or "refused: " and the kind and text of what it raises.
template <class Make>
std::string outcome(Make&& make) {
  try {
    return describe(make());
  } catch (const std::exception& e) {
    // The exception's kind is part of the text, so two outcomes are equal only if both the type
    // and the message agree.
    return std::string("refused: ") + typeid(e).name() + ": " + e.what();
  }
}

// A host's list whose getter answers other values than the list holds.
class HostList : public Impl::ParameterVariationList {
 public:
  HostList() : Impl::ParameterVariationList("guid-H", "H") {
    setParameter(StudyParameter::create("H", OV::ParameterType::Double, "", {ValueLoc("H")}));
    // The stored value differs from the answered one, so reading the list's storage directly would
    // show up as "H=held".
    addValue(Value::create("held"));
  }
  std::vector<std::shared_ptr<Value>> getValues() const override {
    return {Value::create("answered")};
  }
};

// Finding the first case directly must agree with enumerating and stopping after one, for results
// and for refusals alike. Code that changes the order of cases or of checks on one side has to
// change it on the other.
TEST(CaseGenerationTest, TheFirstCaseAloneIsTheEnumerationsFirstCaseWithItsRefusals) {
  std::vector<std::shared_ptr<Value>> thousand;
  for (int i = 0; i < 1000; ++i) thousand.push_back(Value::create(i));
  Variations tooMany;
  for (int i = 0; i < 4; ++i) tooMany.push_back(list("D" + std::to_string(i), thousand));
  // The four lists alone already pass the limit, and the cycle comes last. Expecting the cycle's
  // text means that the whole tree is walked before the number of cases is refused.
  Variations tooManyThenACycle = tooMany;
  const auto looping = option("Z");
  const auto cyclic = options("Outer", {looping});
  looping->addDependentVariation(options("Inner", {option("W", {cyclic})}));
  tooManyThenACycle.push_back(cyclic);
  const auto noParameter = ParameterVariationList::create(
      "g", "nameless", nullptr, std::vector<std::shared_ptr<Value>>{Value::create(1)});

  struct Case {
    const char* name;
    Variations variations;
    OptionFilter filter;
    std::string expected;  // the case, or a part of the refusal's text
  };
  // The filter is in force throughout, so an empty one admits no option: O is then skipped, and
  // the first case comes from the values if there are any.
  const std::vector<Case> cases = {
      {"values only",
       {texts("A", {"a1", "a2"}), range("R", Value::create(1), Value::create(3), Value::create(1))},
       {},
       "A=a1 R=1.0"},
      {"an admitted option comes first",
       {texts("A", {"a1"}), options("O", {option("X"), option("Y", {texts("M", {"b1", "b2"})})})},
       {{"guid-O", {"Y"}}},
       "O:Y(M=b1)"},
      {"no option admitted", {options("O", {option("X")}), texts("A", {"a1"})}, {}, "A=a1"},
      {"empty dimensions are passed over",
       {texts("A", {}), range("R", Value::create(5), Value::create(5), Value::create(1)),
        texts("B", {"b1"})},
       {},
       "B=b1"},
      {"nothing admitted, nothing varied", {options("O", {option("X")})}, {}, ""},
      {"a host list answers through its getter", {std::make_shared<HostList>()}, {}, "H=answered"},
      {"a list without its parameter", {texts("A", {"a1"}), noParameter}, {}, "has no parameter"},
      {"a range that cannot be stepped",
       {texts("A", {"a1"}), range("R", Value::create(9007199254740992.0),
                                  Value::create(9007199254740996.0), Value::create(1))},
       {},
       "too small to advance"},
      {"too many cases", tooMany, {}, "more than 2147483647 study cases"},
      {"a cycle after too many cases", tooManyThenACycle, {}, "has a cycle through"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string first =
        outcome([&] { return Impl::firstCaseSelections(c.variations, c.filter); });
    const std::string enumerated = outcome([&] {
      // Stays empty if the enumeration has no case to visit, which matches the empty list expected
      // from the first-case builder.
      Impl::SelectionList selections;
      Impl::CaseEnumerator(c.variations, c.filter, false)
          .forEach([&selections](Impl::SelectionList&& each) {
            selections = std::move(each);
            return false;
          });
      return selections;
    });
    EXPECT_EQ(first, enumerated);
    // A refusal's text begins with a kind whose spelling depends on the compiler, so it is
    // searched for the expected part, while a case has to match in full.
    const bool refused = first.rfind("refused: ", 0) == 0;
    EXPECT_TRUE(refused ? first.find(c.expected) != std::string::npos : first == c.expected)
        << first;
  }
  // Undoes the loop built for the cycle row, so that its objects do not keep one another alive.
  looping->removeDependentVariation(looping->getDependentVariations()[0]);
}

}  // namespace
}  // namespace Brevant
