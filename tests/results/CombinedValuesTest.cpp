// Folding result values into a part's extremes: modes, number kinds, equal
// values, NaN, and the order of the names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <brevant/foundation/impl/ParameterValue.h>

#include "results/ResultFixtures.h"
#include "results/ResultValueSources.h"

namespace Brevant {
namespace {

using Impl::CombinedValues;
using Impl::combineResultParameterValue;
using OV::ParameterType;
using Testing::describe;

// The number may be null, which gives a named entry without a value. No unit is set, so
// descriptions show empty brackets, as in "Zeta:D/D()=5.0".
std::shared_ptr<ParameterValue> value(const std::string& name, ParameterType type,
                                      std::shared_ptr<Value> number) {
  auto created = std::make_shared<Impl::ParameterValue>();
  created->setName(name);
  created->setType(type);
  created->setValue(std::move(number));
  return created;
}

std::vector<std::string> names(const CombinedValues& combined) {
  std::vector<std::string> lines;
  for (const auto& v : combined.values()) lines.push_back(describe(*v));
  return lines;
}

TEST(CombinedValuesTest, KeepsTheStrictExtremeByTheParameterType) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Step {
    ParameterType type;
    std::shared_ptr<Value> number;
  };
  struct Case {
    const char* name;
    bool wantMaximum;
    std::vector<Step> steps;
    std::size_t kept;  // index of the step whose object stays, or steps.size() for none
  };
  // For Int, 3.2 and 3.7 both truncate to 3 and count as equal, so the first stays, although as
  // plain floats the second would win. Comparisons with NaN are false, so NaN neither replaces a
  // value nor is replaced. An entry without a value gives way to any number, even -9.0 when the
  // maximum is wanted. FloatE and Unsigned are never stored, so that case expects index 2, the
  // number of its steps.
  const std::vector<Case> cases = {
      {"maximum: larger replaces",
       true,
       {{ParameterType::Float, Value::create(1.0f)}, {ParameterType::Float, Value::create(2.0f)}},
       1},
      {"maximum: smaller keeps",
       true,
       {{ParameterType::Double, Value::create(2.0)}, {ParameterType::Double, Value::create(1.0)}},
       0},
      {"minimum: smaller replaces",
       false,
       {{ParameterType::Double, Value::create(2.0)}, {ParameterType::Double, Value::create(-1.0)}},
       1},
      {"equal keeps the first",
       false,
       {{ParameterType::Float, Value::create(3.0f)}, {ParameterType::Float, Value::create(3.0f)}},
       0},
      {"int compares truncated values",
       true,
       {{ParameterType::Int, Value::create(3.2f)}, {ParameterType::Int, Value::create(3.7f)}},
       0},
      {"int: larger whole value replaces",
       true,
       {{ParameterType::Int, Value::create(3.0f)}, {ParameterType::Int, Value::create(4.0f)}},
       1},
      {"NaN met first is never replaced",
       false,
       {{ParameterType::Double, Value::create(nan)}, {ParameterType::Double, Value::create(-5.0)}},
       0},
      {"later NaN never replaces",
       true,
       {{ParameterType::Double, Value::create(1.0)}, {ParameterType::Double, Value::create(nan)}},
       0},
      {"empty map stores whatever the mode",
       false,
       {{ParameterType::Float, Value::create(9.0f)}},
       0},
      {"stored entry without a value is replaced",
       true,
       {{ParameterType::Double, nullptr}, {ParameterType::Double, Value::create(-9.0)}},
       1},
      {"other parameter types never enter",
       true,
       {{ParameterType::FloatE, Value::create(1.0f)}, {ParameterType::Unsigned, Value::create(2u)}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombinedValues combined;
    std::vector<std::shared_ptr<ParameterValue>> made;
    for (const Step& step : c.steps) {
      // All steps use the one name "V", so they compete for a single entry. The objects are kept
      // in step order so that the survivor can be told by its index.
      made.push_back(value("V", step.type, step.number));
      combineResultParameterValue(combined, made.back(), c.wantMaximum);
    }
    if (c.kept == c.steps.size()) {
      EXPECT_TRUE(combined.values().empty());
    } else {
      ASSERT_EQ(combined.values().size(), 1u);
      // Compares objects, not numbers: with 3.0 met twice, only the pointer shows that the first
      // was kept.
      EXPECT_EQ(combined.values()[0], made[c.kept]);
    }
  }
}

TEST(CombinedValuesTest, NamesStayInTheOrderFirstMet) {
  CombinedValues combined;
  // The names are deliberately out of alphabetical and numerical order, so any sorting would show.
  // The second Alpha has an equal value and adds no new entry.
  for (const char* name : {"Zeta", "Alpha", "Mode_10", "Mode_2", "Alpha", "Beta"}) {
    combineResultParameterValue(combined, value(name, ParameterType::Double, Value::create(1.0)),
                                true);
  }
  // The larger value replaces the stored one but takes over its place, so Zeta stays first with
  // 5.0 and doesn't move to the end.
  combineResultParameterValue(combined, value("Zeta", ParameterType::Double, Value::create(5.0)),
                              true);
  EXPECT_EQ(names(combined),
            (std::vector<std::string>{"Zeta:D/D()=5.0", "Alpha:D/D()=1.0", "Mode_10:D/D()=1.0",
                                      "Mode_2:D/D()=1.0", "Beta:D/D()=1.0"}));
}

}  // namespace
}  // namespace Brevant
