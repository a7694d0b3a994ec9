/*
 * Lists the benchmarks, joins those that share a ratio into groups, and runs one child process per
 * group, one after another. Each child gets the caller's flags, a filter that matches exactly its
 * group's names, and the path of one temporary file, through which its samples reach the parent's
 * RatioReporter. Groups with a ratio close to its goal go through the same steps again, adding
 * samples to the same reporter. The listing must come first, because grouping needs both name
 * lists, and the ratios are printed only after the last round.
 */
#include "isolated_run.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "bench_process.h"
#include "ratio.h"
#include "ratio_reporter.h"

namespace bench {
namespace {

// A ratio this close to its goal, on either side, is not decided by one process's repetitions:
// its group runs again, up to the last round, and the ratio divides the medians of them all.
constexpr double kNearGoal = 1.15;
// Counts the first run of all groups, so a group runs at most three times: once, then in rounds 2
// and 3.
constexpr int kRounds = 3;

std::string EscapeRegex(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::string_view(".()[]{}*+?^$|\\").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// For {"a/1", "b"} this gives --benchmark_filter=^(a/1|b)$. The library accepts a match anywhere
// in a name, so without the anchors "x/1000" would also select "x/10000".
std::string FilterFor(const std::vector<std::string>& names) {
  std::string filter = "--benchmark_filter=^(";
  for (size_t i = 0; i < names.size(); ++i) filter += (i ? "|" : "") + EscapeRegex(names[i]);
  return filter + ")$";
}

// A disjoint-set forest over the benchmarks' indices.
class Groups {
 public:
  explicit Groups(size_t size) : parent_(size) { std::iota(parent_.begin(), parent_.end(), 0); }
  // Each step points i at its grandparent, so a lookup also shortens the path for later ones; this
  // is why Root is not const.
  size_t Root(size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(size_t a, size_t b) { parent_[Root(a)] = Root(b); }

 private:
  std::vector<size_t> parent_;
};

// Returns an empty string when no file can be made. mkstemp writes the chosen name over the X's in
// path itself and creates the file; only the name is needed, so the descriptor is closed at once.
// The caller has to unlink the file.
std::string TemporarySamplesFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pb_bench_samples_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return path;
}

// The names a listing run prints, one a line.
template <typename Listing>
std::vector<std::string> List(Listing listing) {
  std::ostringstream printed;
  benchmark::ConsoleReporter lister;
  lister.SetOutputStream(&printed);
  listing(&lister);
  std::vector<std::string> names;
  std::istringstream lines(printed.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

// Looking for the measured side is enough, since GroupByRatio puts both sides of a ratio in one
// group. A ratio without a value is passed over.
bool NearItsGoal(const std::vector<std::string>& group, const RatioReporter& ratios) {
  for (const RatioGoal& goal : RatioGoals()) {
    if (std::find(group.begin(), group.end(), goal.measured) == group.end()) continue;
    const std::optional<double> ratio = ratios.Ratio(goal);
    // For a goal of 2.0 the band runs from about 1.74 to 2.30: a ratio of 2.2 runs again, while
    // 2.5 counts as a clear miss and does not.
    if (ratio && *ratio >= goal.goal / kNearGoal && *ratio <= goal.goal * kNearGoal) return true;
  }
  return false;
}

}  // namespace

IsolatedRun::IsolatedRun(std::string program, std::vector<std::string> flags)
    : program_(std::move(program)), flags_(std::move(flags)) {}

std::vector<std::vector<std::string>> IsolatedRun::GroupByRatio(
    const std::vector<std::string>& names, const std::vector<std::string>& chosen) {
  std::map<std::string, size_t> index;
  // With a duplicate name emplace keeps the first index, so the later entry is never marked in a
  // ratio and is left out.
  for (size_t i = 0; i < names.size(); ++i) index.emplace(names[i], i);
  const std::set<std::string> wanted(chosen.begin(), chosen.end());
  Groups groups(names.size());
  std::vector<bool> inRatio(names.size());
  for (const RatioGoal& goal : RatioGoals()) {
    auto measured = index.find(goal.measured);
    auto reference = index.find(goal.reference);
    if (measured == index.end() || reference == index.end()) continue;
    // One chosen side brings in the other. With ratios a/b and c/b and only a chosen, the group is
    // {a, b}; with b chosen it is {a, b, c}.
    if (!wanted.contains(goal.measured) && !wanted.contains(goal.reference)) continue;
    groups.Join(measured->second, reference->second);
    inRatio[measured->second] = inRatio[reference->second] = true;
  }
  std::map<size_t, size_t> slotOfRoot;
  std::vector<std::vector<std::string>> result;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!inRatio[i]) continue;
    // A root gets the next free slot when its first member turns up, so groups, and the names
    // inside them, keep the order of the listing.
    auto [slot, added] = slotOfRoot.emplace(groups.Root(i), result.size());
    if (added) result.emplace_back();
    result[slot->second].push_back(names[i]);
  }
  return result;
}

void IsolatedRun::ListBenchmarks(std::vector<std::string>& all,
                                 std::vector<std::string>& chosen) const {
  std::vector<std::string> args = {program_};
  args.insert(args.end(), flags_.begin(), flags_.end());
  args.push_back("--benchmark_list_tests=true");
  std::vector<char*> argv;
  // These pointers refer into args, which must not grow or change from here on.
  for (std::string& arg : args) argv.push_back(arg.data());
  int argc = static_cast<int>(argv.size());
  benchmark::Initialize(&argc, argv.data());
  chosen =
      List([](benchmark::BenchmarkReporter* lister) { benchmark::RunSpecifiedBenchmarks(lister); });
  // The explicit "." matches every name and takes the place of the filter from the flags, which
  // the call above still used.
  all = List(
      [](benchmark::BenchmarkReporter* lister) { benchmark::RunSpecifiedBenchmarks(lister, "."); });
}

bool IsolatedRun::RunGroup(const std::vector<std::string>& names, bool first,
                           const std::string& samples) {
  std::vector<std::string> args = {program_};
  args.insert(args.end(), flags_.begin(), flags_.end());
  // Placed after the caller's flags so that it overrides a filter among them: the last value given
  // counts.
  args.push_back(FilterFor(names));
  args.push_back("--pb_samples=" + samples);
  if (!first) args.push_back("--pb_no_context");
  std::fflush(stdout);
  return RunProcess(args);
}

int IsolatedRun::RunGroups(const std::vector<std::vector<std::string>>& groups, bool withContext,
                           const std::string& samples, RatioReporter& ratios) {
  int failed = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    // Writes of the group before must not be written back during this one's timed parts.
    sync();
    const auto start = std::chrono::steady_clock::now();
    // A failed child's samples are not merged, and a failed merge counts as a failed process too.
    // Only the first group of a run with context prints it.
    const bool ok =
        RunGroup(groups[i], withContext && i == 0, samples) && ratios.MergeSamples(samples);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "[%zu/%zu] %s in %.1f s: %s\n", i + 1, groups.size(),
                 ok ? "ran" : "FAILED", took.count(), FilterFor(groups[i]).c_str());
    failed += ok ? 0 : 1;
  }
  return failed;
}

int IsolatedRun::Run() {
  std::vector<std::string> all;
  std::vector<std::string> chosen;
  ListBenchmarks(all, chosen);
  const std::vector<std::vector<std::string>> groups = GroupByRatio(all, chosen);
  size_t grouped = 0;
  for (const auto& group : groups) grouped += group.size();
  std::fprintf(stderr, "%zu benchmarks of goals in %zu processes\n", grouped, groups.size());
  const std::string samples = TemporarySamplesFile();
  if (samples.empty()) {
    std::fprintf(stderr, "no temporary file for the benchmarks' times\n");
    return 1;
  }
  RatioReporter ratios;
  int failed = RunGroups(groups, true, samples, ratios);
  for (int round = 2; round <= kRounds; ++round) {
    std::vector<std::vector<std::string>> near;
    // Chosen afresh from all samples merged so far, so a group whose ratio has moved away from its
    // goal drops out, and the rounds end early when none is left.
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(near),
                 [&ratios](const auto& group) { return NearItsGoal(group, ratios); });
    if (near.empty()) break;
    std::fprintf(stderr, "round %d of %d: %zu processes of ratios within %.0f %% of their goal\n",
                 round, kRounds, near.size(), (kNearGoal - 1) * 100);
    failed += RunGroups(near, false, samples, ratios);
  }
  unlink(samples.c_str());
  std::printf("\n");
  const int missed = ratios.PrintRatios();
  std::printf("%d goal(s) missed, %d benchmark process(es) failed\n", missed, failed);
  // Missed goals are printed but leave the exit code at 0. A group that fails in two rounds counts
  // twice in failed.
  return failed ? 1 : 0;
}

}  // namespace bench
