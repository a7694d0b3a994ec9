#pragma once

#include <string>
#include <vector>

namespace bench {

class RatioReporter;

// Runs the benchmarks of the speed goals in processes of their own: the two sides of every ratio
// (and every ratio that shares one of them) together in one fresh process, after the disk has
// written back what the run before left dirty. What ran earlier in a process (its heap, its warm
// caches, the dirty pages of another benchmark's writes) then decides no ratio. A ratio that
// lands near its goal, on either side, runs again in fresh processes, and is printed over all of
// its repetitions.
//
//   IsolatedRun run(argv0, {"--benchmark_repetitions=3"});
//   return run.Run();
class IsolatedRun {
 public:
  // flags: the benchmark flags every process gets (repetitions, interleaving, a filter).
  IsolatedRun(std::string program, std::vector<std::string> flags);

  // Lists, groups and runs the benchmarks, then prints every ratio over all of them; returns the
  // process's exit code: 1 when a group's process failed, otherwise 0.
  int Run();

  // The benchmarks of the goals that name one of the chosen benchmarks, in groups: those that a
  // ratio joins in one. Benchmarks that no ratio uses are left out (a run without --pb_isolated
  // runs them).
  static std::vector<std::vector<std::string>> GroupByRatio(const std::vector<std::string>& all,
                                                            const std::vector<std::string>& chosen);

 private:
  // Every benchmark, and those that the flags' filter chooses.
  void ListBenchmarks(std::vector<std::string>& all, std::vector<std::string>& chosen) const;
  bool RunGroup(const std::vector<std::string>& names, bool first, const std::string& samples);
  // Runs each group in turn and adds its times to the ratios; returns how many processes failed.
  int RunGroups(const std::vector<std::vector<std::string>>& groups, bool withContext,
                const std::string& samples, RatioReporter& ratios);

  std::string program_;
  std::vector<std::string> flags_;
};

}  // namespace bench
