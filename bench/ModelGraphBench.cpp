// Hashing and writing model graphs of growing size whose sub-assemblies are
// shared: model i depends on models i+1, 2i+1 and 2i+2. Each row compares a
// graph with the one ten times smaller, so a ratio near ten is linear growth.

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <brevant/studies/ClientModel.h>
#include <brevant/studies/ClientModelDependency.h>
#include <brevant/studies/ClientModelPLMDetails.h>
#include <brevant/studies/Streams.h>

#include "BenchTable.h"
#include "TextStreams.h"

namespace Brevant::Bench {

namespace {

std::shared_ptr<ClientModel> buildGraph(long long count) {
  std::vector<std::shared_ptr<ClientModel>> models(static_cast<std::size_t>(count));
  // From the last model up, so that no model is linked yet when its own links
  // are added.
  for (long long i = count - 1; i >= 0; --i) {
    const std::string index = std::to_string(i);
    std::shared_ptr<ClientModelPLMDetails> details;
    if (i % 3 == 0) details = ClientModelPLMDetails::create("part_" + index, "B", "2", i % 2 == 0);
    auto model = ClientModel::create("guid-model-" + index, "Model " + index, "state-" + index,
                                     "model_" + index + ".prt",
                                     {{"cad", "v" + std::to_string(i % 4)}}, details);
    for (const long long child : {i + 1, 2 * i + 1, 2 * i + 2}) {
      if (child < count) {
        model->addDependency(
            ClientModelDependency::create(models[static_cast<std::size_t>(child)]));
      }
    }
    models[static_cast<std::size_t>(i)] = std::move(model);
  }
  return models.front();
}

const std::shared_ptr<ClientModel>& cachedGraph(long long count) {
  static std::map<long long, std::shared_ptr<ClientModel>> cache;
  auto found = cache.find(count);
  if (found == cache.end()) found = cache.emplace(count, buildGraph(count)).first;
  return found->second;
}

void BM_HashModelGraph(benchmark::State& state) {
  const std::shared_ptr<ClientModel>& root = cachedGraph(state.range(0));
  OperationCounter counter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(root->getModelGUIDHash());
    benchmark::DoNotOptimize(root->getStateHash());
  }
  counter.finish(state, 1.0);
}

void BM_WriteModelGraph(benchmark::State& state) {
  const std::shared_ptr<ClientModel>& root = cachedGraph(state.range(0));
  DiscardingBuffer buffer;
  std::ostream out(&buffer);
  OperationCounter counter;
  for (auto _ : state) {
    Impl::serialize(out, root);
    benchmark::ClobberMemory();
  }
  counter.finish(state, 1.0);
}

BENCHMARK(BM_HashModelGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteModelGraph)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace Brevant::Bench
