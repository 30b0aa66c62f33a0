#include "variations/RangeSteps.h"

#include <algorithm>
#include <cmath>

namespace Brevant::Impl {

namespace {

// The doubles between `base + lo * unit` and `base + hi * unit` are exactly
// the multiples of `unit` there, so a sum that lands in that span rounds to
// the nearest multiple, a tie to an even index (`base / unit` is even). Within
// a segment the loop's increment is therefore constant once the first tie, if
// any, is settled, and runs of steps can be counted by division.
struct Segment {
  double base;
  double unit;
  std::int64_t lo;
  std::int64_t hi;

  // Exact: `v` lies in the segment, so the difference is a multiple of `unit`
  // well below 2^54.
  std::int64_t index(double v) const { return static_cast<std::int64_t>((v - base) / unit); }
  double at(std::int64_t i) const { return base + static_cast<double>(i) * unit; }
  // Infinite for the segment below 2^1024, which holds no double at its top.
  double top() const { return at(hi); }
};

constexpr std::int64_t kBinade = std::int64_t{1} << 52;

// The segment holding the finite `v`, starting at or below it, ending above it.
Segment segmentOf(double v) {
  const double smallestNormalPair = std::ldexp(1.0, -1021);
  if (-smallestNormalPair <= v && v < smallestNormalPair) {
    // The subnormals and the first normal binade on either side share one spacing.
    return {0.0, std::ldexp(1.0, -1074), -2 * kBinade, 2 * kBinade};
  }
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);
  if (v > 0) {
    // [2^(e-1), 2^e)
    return {std::ldexp(1.0, exponent - 1), std::ldexp(1.0, exponent - 53), 0, kBinade};
  }
  // [-2^(e+1), -2^e), stepping up towards the finer spacing nearer zero.
  const int e = fraction == 0.5 ? exponent - 2 : exponent - 1;
  return {-std::ldexp(1.0, e), std::ldexp(1.0, e - 52), -kBinade, 0};
}

}  // namespace

RangeSteps countRangeSteps(double min, double max, double step, std::uint64_t limit) {
  RangeSteps result;
  if (!(min < max)) return result;
  if (step <= 0.0) {
    result.outcome = RangeSteps::Outcome::StepNotPositive;
    return result;
  }
  std::uint64_t count = 0;
  double v = min;
  // The last single step's segment and increment: two equal increments in a
  // row inside one segment mean every later one there is the same.
  bool havePrevious = false;
  double previousBase = 0.0;
  std::int64_t previousIncrement = 0;
  while (v < max) {
    if (count == limit) {
      result.outcome = RangeSteps::Outcome::TooManyValues;
      return result;
    }
    ++count;
    const double next = v + step;
    if (next == v) {
      result.outcome = RangeSteps::Outcome::StepDoesNotAdvance;
      result.stalledAt = v;
      return result;
    }
    bool counted = false;
    if (std::isfinite(v) && std::isfinite(next)) {
      const Segment segment = segmentOf(v);
      const double top = segment.top();
      if (next < top) {
        const std::int64_t at = segment.index(v);
        const std::int64_t increment = segment.index(next) - at;
        if (havePrevious && previousBase == segment.base && previousIncrement == increment) {
          // Values at `at`, `at + increment`, ... while below max, each with a
          // sum that stays inside the segment (the sum is within half a unit
          // of the increment).
          const std::int64_t end =
              std::min(max >= top ? segment.hi : segment.index(max), segment.hi - increment);
          if (end > at) {
            const std::int64_t steps = (end - at + increment - 1) / increment;
            const auto more = static_cast<std::uint64_t>(steps - 1);
            if (more > limit - count) {
              result.outcome = RangeSteps::Outcome::TooManyValues;
              return result;
            }
            count += more;
            v = segment.at(at + steps * increment);
            havePrevious = false;
            counted = true;
          }
        }
        if (!counted) {
          havePrevious = true;
          previousBase = segment.base;
          previousIncrement = increment;
        }
      } else {
        havePrevious = false;
      }
    } else {
      havePrevious = false;
    }
    if (!counted) v = next;
  }
  result.count = count;
  return result;
}

}  // namespace Brevant::Impl
