#include <benchmark/benchmark.h>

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

// Console output as usual, and the real and CPU time per iteration of every run kept for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Returns the number of goals that were measured and missed.
  int PrintRatios() const {
    int missed = 0;
    for (const RatioGoal& goal : Goals()) {
      auto measured = times_.find(goal.measured);
      auto reference = times_.find(goal.reference);
      if (measured == times_.end() || reference == times_.end()) continue;
      const double referenceTime = reference->second.Of(goal);
      if (referenceTime <= 0) continue;
      const double ratio = measured->second.Of(goal) / referenceTime;
      const bool ok = ratio <= goal.goal;
      missed += ok ? 0 : 1;
      std::printf("ratio %-32s %8.3f  (goal <= %.2f) %s\n", goal.name.c_str(), ratio, goal.goal,
                  ok ? "ok" : "MISSED");
    }
    return missed;
  }

 private:
  struct Times {
    double real;
    double cpu;
    double Of(const RatioGoal& goal) const { return goal.cpuTime ? cpu : real; }
  };
  std::map<std::string, Times> times_;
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
