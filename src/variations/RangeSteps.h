#pragma once

// Counting the values of a range without stepping through all of them. A
// range gives what this loop gives, in double precision:
//   v = min; while (v < max) { take v; v = v + step; }
// The count follows the loop exactly (rounding, infinities and NaN
// included), so a range near the limit is neither refused nor admitted by an
// estimate.

#include <cstdint>

namespace Brevant::Impl {

struct RangeSteps {
  enum class Outcome {
    Values,              ///< the loop ends after `count` values
    StepNotPositive,     ///< the step is zero or negative: the loop never ends
    StepDoesNotAdvance,  ///< adding the step to `stalledAt` gives `stalledAt` again
    TooManyValues,       ///< the loop gives more values than the limit
  };
  Outcome outcome = Outcome::Values;
  std::uint64_t count = 0;
  double stalledAt = 0.0;
};

/// How the loop above ends for these bounds and step, counting at most `limit`
/// values. A min not below max (a NaN bound included) gives no value.
RangeSteps countRangeSteps(double min, double max, double step, std::uint64_t limit);

}  // namespace Brevant::Impl
