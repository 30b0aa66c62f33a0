// Counting a range's values: the count matches the plain stepping loop value
// for value, through ties, binade and zero crossings, subnormals, the top of
// the doubles, infinities and NaN, and exactly at the limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "variations/CaseGeneration.h"
#include "variations/RangeSteps.h"

namespace Brevant {
namespace {

using Impl::RangeSteps;
using Outcome = RangeSteps::Outcome;

// Checks Impl::countRangeSteps against two yardsticks: a loop that adds the step again and again,
// and results worked out by hand where that loop would run for billions of values. Both tests
// compare through text(), so a row covers the outcome and the one number that belongs to it.
// Ranges are half open: min is the first value and max is not one. With inf as max no finite value
// ends the range, so stepping goes on to the limit, a stall or an overflow.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double largest = std::numeric_limits<double>::max();
// The smallest subnormal, not min(), which is the smallest normal double.
constexpr double smallest = std::numeric_limits<double>::denorm_min();
// From 2^53 up neighbouring doubles are 2 apart, below it 1 apart. Adding 1 here is a tie that
// rounds back to 2^53, which makes it the handy place for ties and stalls.
const double two53 = std::ldexp(1.0, 53);

// The count reached before a stall or at the limit is left out, so the two sides may differ there
// without failing a row.
std::string text(const RangeSteps& steps) {
  switch (steps.outcome) {
    case Outcome::Values:
      return std::to_string(steps.count) + " values";
    case Outcome::StepNotPositive:
      return "step not positive";
    case Outcome::StepDoesNotAdvance: {
      char stalled[64];
      // Seventeen significant digits tell any two doubles apart, so stalls at neighbouring values
      // do not print alike.
      std::snprintf(stalled, sizeof stalled, "%.17g", steps.stalledAt);
      return std::string("does not advance from ") + stalled;
    }
    case Outcome::TooManyValues:
      return "too many values";
  }
  return "?";
}

// The stepping loop itself, run value by value.
RangeSteps stepOneByOne(double min, double max, double step, std::uint64_t limit) {
  // Relies on a fresh RangeSteps having a zero count and the outcome Values, which is what an
  // empty range returns.
  RangeSteps steps;
  double v = min;
  // False when either side is NaN, so a NaN max gives no values, and a NaN step ends the loop
  // after the first one.
  while (v < max) {
    // Tested before counting, so exactly limit values are still accepted and only a further one is
    // too many. It also comes before the stall test: when both apply to a value, the limit wins.
    if (steps.count == limit) {
      steps.outcome = Outcome::TooManyValues;
      return steps;
    }
    ++steps.count;
    const double next = v + step;
    // The step was lost in rounding, or v is -inf and a finite step cannot move it. Without this
    // the loop would spin on one value until the limit.
    if (next == v) {
      steps.outcome = Outcome::StepDoesNotAdvance;
      steps.stalledAt = v;
      return steps;
    }
    v = next;
  }
  return steps;
}

// Each step here is positive or NaN. The plain loop has no test for other steps, so zero and
// negative ones are left to the next test.
TEST(RangeStepsTest, CountsWhatTheLoopGivesValueByValue) {
  struct Case {
    const char* name;
    double min, max, step;
  };
  // Ties go to the even neighbour: 2^53 + 3 rounds to 2^53 + 4, so step 3 acts as 4. From 2^53 + 2
  // the first sum, 2^53 + 5, also rounds to 2^53 + 4, a move of only 2, and from there on each
  // move is 4.
  const std::vector<Case> cases = {
      {"quarters", 0, 1, 0.25},
      {"tenths, the last below one", 0, 1, 0.1},
      {"ties to even from an even start", two53, two53 + 4000, 3},
      {"ties to even from an odd start", two53 + 2, two53 + 4000, 3},
      {"a step rounded down to the spacing", two53, two53 + 4000, 2.5},
      {"a step rounded up to the spacing", two53, two53 + 4000, 1.5},
      {"into a coarser binade that rounds the step up", two53 - 3000, two53 + 3000, 1.25},
      {"into a coarser binade that swallows the step", two53 - 3000, two53 + 3000, 0.75},
      {"out of a binade from its last value", two53 - 2001, two53 + 2000, 2.4},
      {"up into a finer negative binade", -1048581.0, -1048571.0, 0.001},
      {"across zero", -1e-3, 1e-3, 1e-9},
      {"across zero by a huge spacing", -std::ldexp(1.0, 60), std::ldexp(1.0, 60),
       std::ldexp(1.0, 40)},
      {"across the subnormals", -1e-320, 1e-320, 3 * smallest},
      {"from the normals through the subnormals", -3e-308, 3e-308, 1e-312},
      {"a step of the smallest subnormal", -smallest * 5000, smallest * 5000, smallest},
      {"through the top binade into infinity", std::ldexp(1.0, 1023), inf,
       std::ldexp(1.0, 1023) / 100000},
      {"ties at the top binade", largest - std::ldexp(1.0, 971) * 3000, inf,
       1.5 * std::ldexp(1.0, 971)},
      {"from the lowest double to the highest", -largest, largest, largest / 1000},
      {"a step that stalls after a run", two53 - 2000, two53 + 10, 1},
      {"max between two values", 0, 10.5, 1},
      {"max a value itself", 0, 10, 1},
      {"a large step overflowing to infinity", 0, inf, 1e308},
      {"the largest step", -largest, inf, largest},
      {"an infinite step", 0, 1, inf},
      {"an infinite step from -inf", -inf, inf, inf},
      {"a NaN step", 0, 1, nan},
      {"a NaN step from -inf", -inf, inf, nan},
      {"from -inf", -inf, 0, 1},
      {"no end below an infinite max", 0, inf, 1},
      {"many more than the limit", 0, 1e300, 1e-300},
  };
  // Has to stay above the longest finite rows, about 2.1 million values, or both sides would just
  // report too many.
  const std::uint64_t limit = 5000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(Impl::countRangeSteps(c.min, c.max, c.step, limit)),
              text(stepOneByOne(c.min, c.max, c.step, limit)));
  }
}

TEST(RangeStepsTest, ExactAtTheLimitAndForStepsThatDoNotMoveTheValue) {
  // Stands at 2147483647, as the first two rows show: 0 to 2147483647.5 by 1 includes both ends'
  // whole numbers, one value too many.
  const auto limit = Impl::kMaxCases;
  struct Case {
    const char* name;
    double min, max, step;
    std::string expected;
  };
  // Step 1.5 from 2^53 rounds up to 2, so a span of 2 * 2147483647 just fits, though dividing by
  // 1.5 would give some 2.86 billion. Starting 2^30 below 2^53, step 1 stalls at 2^53 within the
  // limit; starting 2^31 below, the limit comes first. Step 1e308 gives 0 and 1e308, then
  // overflows to infinity, which is not below an infinite max.
  const std::vector<Case> cases = {
      {"the limit exactly", 0, 2147483647.0, 1, "2147483647 values"},
      {"one above the limit", 0, 2147483647.5, 1, "too many values"},
      {"a step rounded up: fewer values than max - min over step", two53, two53 + 2 * 2147483647.0,
       1.5, "2147483647 values"},
      {"a step rounded up, one value more", two53, two53 + 2 * 2147483648.0, 1.5,
       "too many values"},
      {"ties doubling the step", two53, two53 + 4 * 2147483647.0, 3, "2147483647 values"},
      {"ties doubling the step, one value more", two53, two53 + 4 * 2147483648.0, 3,
       "too many values"},
      {"stalls below the limit", two53 - 1073741824.0, 2 * two53, 1,
       "does not advance from 9007199254740992"},
      {"the limit passed before the stall", two53 - 2147483648.0, 2 * two53, 1, "too many values"},
      {"from -inf", -inf, 0, 1, "does not advance from -inf"},
      {"no end below an infinite max", 0, inf, 1, "too many values"},
      {"a large step overflowing to infinity", 0, inf, 1e308, "2 values"},
      {"half the top spacing, first too many, then stalling", 0, inf, std::ldexp(1.0, 970),
       "too many values"},
      {"ends of a double with the count overflowing", -1e308, 1e308, 1e308, "2 values"},
      {"zero step", 0, 1, 0, "step not positive"},
      {"negative zero step", 0, 1, -0.0, "step not positive"},
      {"negative step", 0, 1, -0.5, "step not positive"},
      {"negative infinite step", 0, 1, -inf, "step not positive"},
      {"empty before the step is looked at", 1, 1, 0, "0 values"},
      {"NaN max", 0, nan, 1, "0 values"},
      {"infinite min above max", inf, inf, 1, "0 values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(Impl::countRangeSteps(c.min, c.max, c.step, limit)), c.expected);
  }
}

}  // namespace
}  // namespace Brevant
