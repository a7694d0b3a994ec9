/*
 * Gathers the times of each benchmark while the console table prints, then judges the registered
 * goals by the ratio of medians. ReportRuns and MergeSamples both append to samples_ under the
 * benchmark's name, and WriteSamples and Ratio read from it, so running and merging come before
 * PrintRatios.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ratio.h"

namespace bench {
namespace {

// Takes a copy because it sorts, and needs at least one value. 3, 9, 4 gives 4; an even count
// averages the middle two, so 3, 4, 9, 10 gives 6.5.
double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

bool RatioReporter::ReportContext(const Context& context) {
  if (printContext_) return ConsoleReporter::ReportContext(context);
  // The base still takes the name column's width from the context.
  std::ostringstream discarded;
  std::ostream& out = GetOutputStream();
  std::ostream& err = GetErrorStream();
  SetOutputStream(&discarded);
  SetErrorStream(&discarded);
  const bool ok = ConsoleReporter::ReportContext(context);
  // The rows of the table still go to the real streams, and discarded dies with this call.
  SetOutputStream(&out);
  SetErrorStream(&err);
  return ok;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregate rows such as mean or stddev are left out, or they would count as further
    // repetitions.
    if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
      Samples& samples = samples_[run.benchmark_name()];
      // Adjusted times are in the benchmark's own unit, so both sides of a goal must use the same
      // Unit().
      samples.real.push_back(run.GetAdjustedRealTime());
      samples.cpu.push_back(run.GetAdjustedCPUTime());
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::WriteSamples(const std::string& path) const {
  std::ofstream out(path);
  // 17 significant digits bring a double back unchanged when it is read.
  out.precision(17);
  for (const auto& [name, samples] : samples_) {
    for (size_t i = 0; i < samples.real.size(); ++i)
      out << name << '\t' << samples.real[i] << '\t' << samples.cpu[i] << '\n';
  }
  // Closing flushes first, so a late write error still shows in the returned state.
  out.close();
  return static_cast<bool>(out);
}

bool RatioReporter::MergeSamples(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    double real = 0;
    double cpu = 0;
    // The name is read up to the tab, so it may contain spaces. A malformed line ends the merge,
    // but the lines before it stay merged.
    if (!std::getline(fields, name, '\t') || !(fields >> real >> cpu)) return false;
    samples_[name].real.push_back(real);
    samples_[name].cpu.push_back(cpu);
  }
  return true;
}

std::optional<double> RatioReporter::Ratio(const RatioGoal& goal) const {
  auto measured = samples_.find(goal.measured);
  auto reference = samples_.find(goal.reference);
  if (measured == samples_.end() || reference == samples_.end()) return std::nullopt;
  auto median = [&goal](const Samples& samples) {
    return MedianOf(goal.cpuTime ? samples.cpu : samples.real);
  };
  const double referenceTime = median(reference->second);
  if (referenceTime <= 0) return std::nullopt;
  return median(measured->second) / referenceTime;
}

int RatioReporter::PrintRatios() const {
  int missed = 0;
  for (const RatioGoal& goal : RatioGoals()) {
    const std::optional<double> ratio = Ratio(goal);
    if (!ratio) continue;
    const bool ok = *ratio <= goal.goal;
    missed += ok ? 0 : 1;
    std::printf(
        "ratio %-32s %8.3f  (goal <= %.2f) %s  [%zu runs]\n", goal.name.c_str(), *ratio, goal.goal,
        ok ? "ok" : "MISSED",
        std::min(samples_.at(goal.measured).real.size(), samples_.at(goal.reference).real.size()));
  }
  return missed;
}

}  // namespace bench
