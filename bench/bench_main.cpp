#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ratio.h"

namespace bench {
namespace {

std::vector<RatioGoal>& Goals() {
  static std::vector<RatioGoal> goals;
  return goals;
}

// Console output as usual, and the real and CPU time per iteration of every repetition kept:
// a ratio divides the medians over the repetitions, so that one disturbed run does not decide it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
        Samples& samples = samples_[run.benchmark_name()];
        samples.real.push_back(run.GetAdjustedRealTime());
        samples.cpu.push_back(run.GetAdjustedCPUTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Returns the number of goals that were measured and missed.
  int PrintRatios() const {
    int missed = 0;
    for (const RatioGoal& goal : Goals()) {
      auto measured = samples_.find(goal.measured);
      auto reference = samples_.find(goal.reference);
      if (measured == samples_.end() || reference == samples_.end()) continue;
      const double referenceTime = reference->second.Median(goal);
      if (referenceTime <= 0) continue;
      const double ratio = measured->second.Median(goal) / referenceTime;
      const bool ok = ratio <= goal.goal;
      missed += ok ? 0 : 1;
      std::printf("ratio %-32s %8.3f  (goal <= %.2f) %s  [%zu runs]\n", goal.name.c_str(), ratio,
                  goal.goal, ok ? "ok" : "MISSED",
                  std::min(measured->second.real.size(), reference->second.real.size()));
    }
    return missed;
  }

 private:
  struct Samples {
    std::vector<double> real;
    std::vector<double> cpu;
    double Median(const RatioGoal& goal) const { return MedianOf(goal.cpuTime ? cpu : real); }
  };

  static double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

  std::map<std::string, Samples> samples_;
};

}  // namespace

int RegisterRatio(RatioGoal goal) {
  Goals().push_back(std::move(goal));
  return static_cast<int>(Goals().size());
}

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  reporter.PrintRatios();
  return 0;
}
