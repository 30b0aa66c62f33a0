#pragma once

// Rows of the benchmark table: each pairs a measured benchmark with the floor
// it is compared to in the same run. The rows live in one list (BenchRows.cpp)
// and print in its order; a row whose benchmark did not run is left out.

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace Brevant::Bench {

struct Row {
  std::string title;
  std::string measured;  ///< benchmark name as the library reports it
  std::string floor;     ///< empty: informational, no ratio
  double target = 0.0;   ///< highest acceptable ratio; 0 when none
  std::string unit;      ///< what one operation is ("element", "call", ...)
};

const std::vector<Row>& rows();

/// Allocation totals of the calling thread since it started.
struct AllocationCount {
  std::uint64_t bytes = 0;
  std::uint64_t blocks = 0;
};
AllocationCount allocationsSoFar();

/// Records, after the timed loop, how many operations one iteration did and
/// what the loop allocated, so the table can print per-operation figures.
class OperationCounter {
 public:
  OperationCounter() : start_(allocationsSoFar()) {}
  void finish(benchmark::State& state, double operationsPerIteration) const;

 private:
  AllocationCount start_;
};

}  // namespace Brevant::Bench
