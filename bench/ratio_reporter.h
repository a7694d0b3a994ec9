#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct RatioGoal;

// Console output as usual, and the real and CPU time per iteration of every repetition kept:
// a ratio divides the medians over the repetitions, so that one disturbed run does not decide it.
// The times can be written to a file and merged from one, so that a run split over processes
// still divides the medians of all of it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Without the context, only the table shows: for a run that is one part of a larger one.
  explicit RatioReporter(bool printContext = true) : printContext_(printContext) {}

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

  // Lines of "name<TAB>real<TAB>cpu", one per repetition; false when the file cannot be written.
  bool WriteSamples(const std::string& path) const;
  // Adds the repetitions of a file WriteSamples wrote; false when it cannot be read.
  bool MergeSamples(const std::string& path);

  // The goal's ratio over every repetition so far; none while one of its benchmarks has not run.
  std::optional<double> Ratio(const RatioGoal& goal) const;
  // Prints every goal both of whose benchmarks ran; returns how many of them missed.
  int PrintRatios() const;

 private:
  struct Samples {
    std::vector<double> real;
    std::vector<double> cpu;
  };

  bool printContext_;
  std::map<std::string, Samples> samples_;
};

}  // namespace bench
