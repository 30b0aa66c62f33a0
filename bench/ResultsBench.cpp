// Extracting result values from solved specifications of growing size, and
// recording client results of studies with few and with many cases.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Value.h>
#include <brevant/results/ClientStudyResult.h>
#include <brevant/results/OVTaskRunInfo.h>
#include <brevant/results/StudyResult.h>
#include <brevant/studies/impl/ClientStudy.h>
#include <brevant/variations/ParameterVariationList.h>
#include <brevant/variations/StudyCase.h>
#include <brevant/variations/VariationOption.h>
#include <brevant/variations/VariationOptionList.h>
#include <brevant/variations/impl/VariationOptionSelection.h>
#include <ov/ResultBuilder.h>

#include "BenchTable.h"
#include "ovtest/ScaledSpec.h"

namespace Brevant::Bench {

namespace {

// --- extraction --------------------------------------------------------------

constexpr int kParts = 10;

// A solved specification with `results` result objects spread over the parts.
struct SolvedSpec {
  // The builder works on this root, so the struct lives on the heap and keeps its address.
  // Declared first, the root is also destroyed after the specification made through it.
  OV::Orvane root;
  OV::Spec spec;
};

// Results are divided evenly over the ten parts: 1000 become 100 per part. A number that is no
// multiple of ten would lose its remainder.
std::unique_ptr<SolvedSpec> buildSpec(long long results) {
  auto made = std::make_unique<SolvedSpec>();
  const OV::ResultBuilder rb(made->root);
  ovtest::addScaledResults(rb, kParts, results / kParts);
  made->spec = rb.spec();
  return made;
}

const OV::Spec& cachedSpec(long long results) {
  static std::map<long long, std::unique_ptr<SolvedSpec>> cache;
  auto found = cache.find(results);
  if (found == cache.end()) found = cache.emplace(results, buildSpec(results)).first;
  return found->second->spec;
}

void BM_ExtractResults(benchmark::State& state) {
  const long long results = state.range(0);
  const OV::Spec& spec = cachedSpec(results);
  // The extraction is expected to return one entry per part beyond the results asked for: 110 for
  // 100 results. A mismatch skips the benchmark, which then shows as an error in its rows.
  const auto expected = static_cast<std::size_t>(results + kParts);
  if (StudyResult::getResultParameters(spec).size() != expected) {
    state.SkipWithError("extraction gave another number of load-case results");
    return;
  }
  OperationCounter counter;
  for (auto _ : state) {
    auto extracted = StudyResult::getResultParameters(spec);
    benchmark::DoNotOptimize(extracted.data());
  }
  // One operation is the whole specification, so the step rows compare whole extractions and show
  // growth, near ten when it is linear.
  counter.finish(state, 1.0);
}

BENCHMARK(BM_ExtractResults)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// --- recording ---------------------------------------------------------------

constexpr int kShapes = 50;
// Twice the number of shapes, so each option is selected twice per iteration.
constexpr int kResultsPerIteration = 100;

std::shared_ptr<ParameterVariationList> numbers(const std::string& name, long long count) {
  std::vector<std::shared_ptr<Value>> values;
  for (long long i = 1; i <= count; ++i) values.push_back(Value::create(static_cast<int>(i)));
  return ParameterVariationList::create(
      "guid-" + name, name, StudyParameter::create(name, OV::ParameterType::Int, "", {}), values);
}

// An option list of fifty shapes, each a case of its own, and two number
// lists whose product makes up the other cases.
std::shared_ptr<ClientStudy> buildStudy(long long cases) {
  // Splits the rest into the two factors closest to each other by keeping the largest divisor not
  // above the square root. For 100 cases the product is 50 and the lists get 5 and 10 values; for
  // 10000 it is 9950, giving 50 and 199. The number of cases must exceed fifty.
  const long long product = cases - kShapes;
  long long first = 1;
  for (long long d = 1; d * d <= product; ++d) {
    if (product % d == 0) first = d;
  }
  auto study = std::make_shared<Impl::ClientStudy>();
  std::vector<std::shared_ptr<VariationOption>> shapes;
  for (int i = 0; i < kShapes; ++i) {
    const std::string id = "o" + std::to_string(i);
    shapes.push_back(VariationOption::create(id, id, "", ""));
  }
  study->addVariation(numbers("A", first));
  study->addVariation(numbers("B", product / first));
  study->addVariation(VariationOptionList::create("guid-Shape", "Shape", shapes, "", ""));
  // The arithmetic above holds only if the library combines the lists this way, so the real number
  // of cases is checked.
  const auto made = static_cast<long long>(StudyCase::create(study->getVariations()).size());
  if (made != cases) {
    std::fprintf(stderr, "the study has %lld cases, not %lld\n", made, cases);
    std::abort();
  }
  return study;
}

// Inputs prepared ahead of the timed loop; selections and names run in parallel, one pair per
// recorded result.
struct RecordingFixture {
  std::shared_ptr<ClientStudy> study;
  std::vector<std::shared_ptr<VariationSelection>> selections;
  std::vector<std::string> names;
};

const RecordingFixture& cachedRecording(long long cases) {
  static std::map<long long, RecordingFixture> cache;
  auto found = cache.find(cases);
  if (found == cache.end()) {
    RecordingFixture made;
    made.study = buildStudy(cases);
    for (int i = 0; i < kResultsPerIteration; ++i) {
      // The text joins the list's GUID, its name and an option id, and has to match what
      // buildStudy() gives them. Entry 52 selects "o2".
      made.selections.push_back(std::make_shared<Impl::VariationOptionSelection>(
          "guid-Shape:Shape:o" + std::to_string(i % kShapes), "run"));
      made.names.push_back("StudyCase_" + std::to_string(i));
    }
    found = cache.emplace(cases, std::move(made)).first;
  }
  return found->second;
}

void BM_RecordResults(benchmark::State& state) {
  const RecordingFixture& fixture = cachedRecording(state.range(0));
  const OVTaskRunInfo runInfo;
  for (const auto& selection : fixture.selections) {
    // Tries each selection once before timing: a null result would make the loop measure a failed
    // lookup.
    if (!ClientStudyResult::create("", "check", fixture.study, runInfo, selection)) {
      state.SkipWithError("a selection named no case of the study");
      return;
    }
  }
  OperationCounter counter;
  for (auto _ : state) {
    for (std::size_t i = 0; i < fixture.selections.size(); ++i) {
      auto result = ClientStudyResult::create("", fixture.names[i], fixture.study, runInfo,
                                              fixture.selections[i]);
      benchmark::DoNotOptimize(result.get());
    }
  }
  counter.finish(state, static_cast<double>(kResultsPerIteration));
}

BENCHMARK(BM_RecordResults)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace Brevant::Bench
