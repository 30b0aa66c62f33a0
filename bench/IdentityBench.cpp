// The cost of one fresh GUID: case generation makes one per case.

#include <string>

#include <brevant/foundation/UniquelyIdentified.h>

#include "BenchTable.h"

namespace Brevant::Bench {

namespace {

void BM_GenerateGUID(benchmark::State& state) {
  OperationCounter counter;
  for (auto _ : state) {
    std::string guid = UniquelyIdentified::generateGUID();
    benchmark::DoNotOptimize(guid.data());
  }
  counter.finish(state, 1.0);
}

BENCHMARK(BM_GenerateGUID);

}  // namespace

}  // namespace Brevant::Bench
