// Generating study cases from top-level parameter lists, against making only
// what every case needs at least: its GUID and its name.

#if __has_include(<brevant/variations/StudyCase.h>)

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/UniquelyIdentified.h>
#include <brevant/foundation/Value.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/StudyCase.h>

#include "BenchTable.h"

namespace Brevant::Bench {

namespace {

// Times StudyCase::create on number lists whose product has the asked number of cases, and beside
// it a floor that only makes a GUID and a name string per case. Lists are built once per size and
// cached, so setup stays outside the timed loops. Both loops include destroying what they made,
// and both report one operation per case, which makes their figures comparable.
constexpr int kValuesPerList = 10;

// Enough lists of ten values for `cases` combinations (a power of ten).
std::vector<std::shared_ptr<StudyVariation>> variationsFor(long long cases) {
  std::vector<std::shared_ptr<StudyVariation>> variations;
  // Each list multiplies the combinations by ten: for 10000 cases, made runs through 1, 10, 100
  // and 1000, giving four lists. A size that is no power of ten is rounded up to the next.
  for (long long made = 1; made < cases; made *= kValuesPerList) {
    const std::string index = std::to_string(variations.size());
    auto parameter = StudyParameter::create("parameter_" + index, OV::ParameterType::Int, "",
                                            {ValueLoc("designStep"), ValueLoc("p" + index)});
    std::vector<std::shared_ptr<Value>> values;
    for (int v = 0; v < kValuesPerList; ++v) values.push_back(Value::create(v));
    variations.push_back(ParameterVariationList::create(UniquelyIdentified::generateGUID(),
                                                        "list_" + index, parameter, values));
  }
  return variations;
}

const std::vector<std::shared_ptr<StudyVariation>>& cachedVariations(long long cases) {
  static std::map<long long, std::vector<std::shared_ptr<StudyVariation>>> cache;
  auto found = cache.find(cases);
  if (found == cache.end()) found = cache.emplace(cases, variationsFor(cases)).first;
  return found->second;
}

void BM_CreateStudyCases(benchmark::State& state) {
  const long long cases = state.range(0);
  const auto& variations = cachedVariations(cases);
  {
    // Checks the number of cases once, ahead of the counter, so that neither its time nor its
    // allocations are measured. A wrong number would falsify the per-case division, so the program
    // stops.
    const auto made = StudyCase::create(variations);
    if (static_cast<long long>(made.size()) != cases) {
      std::fprintf(stderr, "StudyCase::create gave %zu cases, not %lld\n",
                   static_cast<std::size_t>(made.size()), cases);
      std::abort();
    }
  }
  OperationCounter counter;
  for (auto _ : state) {
    auto made = StudyCase::create(variations);
    benchmark::DoNotOptimize(made);
  }
  counter.finish(state, static_cast<double>(cases));
}

void BM_CreateStudyCasesFloor(benchmark::State& state) {
  const long long cases = state.range(0);
  OperationCounter counter;
  for (auto _ : state) {
    std::vector<std::pair<std::string, std::string>> made;
    made.reserve(static_cast<std::size_t>(cases));
    for (long long i = 0; i < cases; ++i) {
      made.emplace_back(UniquelyIdentified::generateGUID(), "StudyCase_" + std::to_string(i));
    }
    benchmark::DoNotOptimize(made.data());
  }
  counter.finish(state, static_cast<double>(cases));
}

// The argument becomes part of the reported name, as in "BM_CreateStudyCases/10000", which the
// rows use to find the benchmark.
BENCHMARK(BM_CreateStudyCases)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateStudyCasesFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace Brevant::Bench

#endif
