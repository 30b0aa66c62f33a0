// The table reporter and the program's entry. Repetitions of all benchmarks
// run interleaved; each repetition of a measured benchmark is divided by the
// floor repetition that ran closest to it in time, so that load which drifts
// over seconds on a shared machine hits both sides of a ratio alike. A row
// prints the median of these ratios with their range, and the median CPU
// time per operation of either side.

#include "BenchTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Brevant::Bench {

namespace {

// Runs the benchmarks and turns their repetitions into the table. finish() leaves per-operation
// figures and a finishing time in the counters of the state; ReportRuns() reads them back under
// the same names and files one sample per repetition by benchmark name. Finalize() then prints the
// rows from these samples, since a row needs the repetitions of both its benchmarks. print() also
// sets the failure flag, which main() turns into the exit code, so failed() means something only
// after the run.
struct Sample {
  double nsPerOp = 0.0;
  double finishedAt = 0.0;  // seconds on the steady clock
  double bytesPerOp = 0.0;
  double blocksPerOp = 0.0;
};

struct Summary {
  std::vector<Sample> samples;
  std::string error;

  bool ok() const { return error.empty() && !samples.empty(); }
  // Returns the sample of middle speed itself, not an average, so that its bytes and blocks belong
  // to the same repetition as its time. Nine samples give index 4, eight give index 3, the lower
  // of the two in the middle. Needs at least one sample; callers ask ok() first.
  const Sample& median() const {
    std::vector<const Sample*> sorted;
    for (const Sample& sample : samples) sorted.push_back(&sample);
    std::sort(sorted.begin(), sorted.end(),
              [](const Sample* a, const Sample* b) { return a->nsPerOp < b->nsPerOp; });
    return *sorted[(sorted.size() - 1) / 2];
  }
};

double counter(const benchmark::BenchmarkReporter::Run& run, const char* name, double fallback) {
  const auto found = run.counters.find(name);
  return found == run.counters.end() ? fallback : static_cast<double>(found->second);
}

// Takes its own copy to sort and needs at least one value. An even count averages the middle two:
// 1.0, 1.2, 1.4 and 2.0 give 1.3.
double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Each measured repetition over the floor repetition nearest to it in time.
std::vector<double> pairedRatios(const Summary& measured, const Summary& floor) {
  std::vector<double> ratios;
  for (const Sample& sample : measured.samples) {
    // Starting from the first floor sample requires a non-empty floor, which print() ensures
    // through floorOk. With floor times of 10 s and 14 s, a repetition finished at 11 s is paired
    // with the first; a tie keeps the earlier entry.
    const Sample* nearest = &floor.samples.front();
    for (const Sample& candidate : floor.samples) {
      if (std::fabs(candidate.finishedAt - sample.finishedAt) <
          std::fabs(nearest->finishedAt - sample.finishedAt)) {
        nearest = &candidate;
      }
    }
    ratios.push_back(sample.nsPerOp / nearest->nsPerOp);
  }
  return ratios;
}

std::string format(double value, const char* form) {
  char text[48];
  std::snprintf(text, sizeof text, form, value);
  return text;
}

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    std::fprintf(stderr, "running on %d CPUs at %.0f MHz%s\n", context.cpu_info.num_cpus,
                 context.cpu_info.cycles_per_second / 1e6,
                 context.cpu_info.scaling == benchmark::CPUInfo::ENABLED
                     ? " (frequency scaling on: expect noise)"
                     : "");
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as mean and deviation, which
      // must not count as samples.
      if (run.run_type != Run::RT_Iteration) continue;
      Summary& summary = summaries_[run.benchmark_name()];
      // One failed repetition marks the whole benchmark as failed, even if others gave samples.
      if (run.error_occurred) {
        summary.error = run.error_message;
        continue;
      }
      Sample sample;
      // The accumulated CPU time covers all iterations: 0.5 s over 10 iterations of 100000
      // operations is 500 ns per operation. A benchmark without an "ops" counter counts as one
      // operation per iteration.
      sample.nsPerOp = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations) /
                       counter(run, "ops", 1.0);
      sample.finishedAt = counter(run, "finishedAt", 0.0);
      sample.bytesPerOp = counter(run, "bytes", 0.0);
      sample.blocksPerOp = counter(run, "blocks", 0.0);
      summary.samples.push_back(sample);
      std::fprintf(stderr, "  %-44s %12.1f ns/op\n", run.benchmark_name().c_str(), sample.nsPerOp);
    }
  }

  void Finalize() override { print(); }

  bool failed() const { return failed_; }

 private:
  const Summary* find(const std::string& name) const {
    const auto found = summaries_.find(name);
    return found == summaries_.end() ? nullptr : &found->second;
  }

  static std::string figure(const Summary* summary) {
    if (summary == nullptr) return "-";
    return summary->ok() ? format(summary->median().nsPerOp, "%.1f") : "error";
  }

  void print() {
    const char* const layout = "%-40s %10s %11s %7s %11s %8s  %-6s %9s %10s %9s\n";
    std::printf(layout, "row", "ns/op", "floor ns/op", "ratio", "range", "target", "status",
                "bytes/op", "floor B/op", "allocs/op");
    for (const Row& row : rows()) {
      const Summary* measured = find(row.measured);
      if (measured == nullptr) continue;  // filtered out of this run
      const Summary* floor = row.floor.empty() ? nullptr : find(row.floor);
      const bool floorOk = floor != nullptr && floor->ok();
      std::string ratio = "-";
      std::string range = "-";
      std::string status = "info";
      // A floor that is named but did not run leaves the row at "info" with no ratio; one that ran
      // and failed makes the row an error.
      if (!measured->ok() || (floor != nullptr && !floorOk)) {
        status = "error";
        failed_ = true;
      } else if (floorOk) {
        const std::vector<double> ratios = pairedRatios(*measured, *floor);
        const double value = medianOf(ratios);
        ratio = format(value, "%.2fx");
        range = format(*std::min_element(ratios.begin(), ratios.end()), "%.2f") + "-" +
                format(*std::max_element(ratios.begin(), ratios.end()), "%.2f");
        // A value equal to the target still passes. OVER is shown but leaves failed_ alone, so the
        // exit code tells of errors only.
        if (row.target > 0.0) status = value <= row.target ? "ok" : "OVER";
      }
      const std::string title = row.title + " (ns/" + row.unit + ")";
      const std::string target = row.target > 0.0 ? format(row.target, "<=%.2fx") : "-";
      std::printf(layout, title.c_str(), figure(measured).c_str(),
                  row.floor.empty() ? "-" : figure(floor).c_str(), ratio.c_str(), range.c_str(),
                  target.c_str(), status.c_str(),
                  measured->ok() ? format(measured->median().bytesPerOp, "%.0f").c_str() : "-",
                  floorOk ? format(floor->median().bytesPerOp, "%.0f").c_str() : "-",
                  measured->ok() ? format(measured->median().blocksPerOp, "%.1f").c_str() : "-");
      if (!measured->error.empty()) std::printf("    %s\n", measured->error.c_str());
      if (floor != nullptr && !floor->error.empty()) std::printf("    %s\n", floor->error.c_str());
    }
    // Flushed so that the table comes out before the notes on stderr.
    std::fflush(stdout);
    for (const auto& [name, summary] : summaries_) {
      const bool listed = std::any_of(rows().begin(), rows().end(), [&](const Row& row) {
        return row.measured == name || row.floor == name;
      });
      if (!listed) std::fprintf(stderr, "note: %s ran but is in no row\n", name.c_str());
    }
  }

  std::map<std::string, Summary> summaries_;
  bool failed_ = false;
};

}  // namespace

void OperationCounter::finish(benchmark::State& state, double operationsPerIteration) const {
  // Read before the counters are stored, because adding them to the map allocates too and would be
  // charged to the loop.
  const AllocationCount end = allocationsSoFar();
  const double operations =
      static_cast<double>(state.iterations()) * std::max(operationsPerIteration, 1.0);
  state.counters["ops"] = operationsPerIteration;
  state.counters["bytes"] = static_cast<double>(end.bytes - start_.bytes) / operations;
  state.counters["blocks"] = static_cast<double>(end.blocks - start_.blocks) / operations;
  state.counters["finishedAt"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace Brevant::Bench

int main(int argc, char** argv) {
  // Defaults first, so that the caller's own flags override them.
  std::vector<std::string> texts = {argv[0], "--benchmark_repetitions=9",
                                    "--benchmark_enable_random_interleaving=true"};
  for (int i = 1; i < argc; ++i) texts.emplace_back(argv[i]);
  std::vector<char*> arguments;
  // Pointers are taken only once texts is complete; a later growth would move the strings and
  // leave them dangling.
  for (std::string& text : texts) arguments.push_back(text.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  // Initialize() has removed the flags it knows, so whatever is left besides the program name is a
  // mistake in the call.
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
  Brevant::Bench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}
