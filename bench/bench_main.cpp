#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "isolated_run.h"
#include "ratio_reporter.h"

namespace {

// Removes the flag from the arguments; true when it was there.
bool TakeFlag(std::vector<char*>& args, const std::string& flag) {
  auto found = std::find_if(args.begin(), args.end(), [&](char* arg) { return arg == flag; });
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}

// Removes "<prefix><value>" from the arguments and returns the value; empty when absent.
std::string TakeValue(std::vector<char*>& args, const std::string& prefix) {
  auto found = std::find_if(args.begin(), args.end(),
                            [&](char* arg) { return std::string(arg).starts_with(prefix); });
  if (found == args.end()) return {};
  std::string value = *found + prefix.size();
  args.erase(found);
  return value;
}

}  // namespace

// --pb_isolated runs every ratio's benchmarks in a process of their own (see IsolatedRun);
// --pb_samples=<file> and --pb_no_context are what it gives each of those processes.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  if (TakeFlag(args, "--pb_isolated")) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    return bench::IsolatedRun(self, std::vector<std::string>(args.begin() + 1, args.end())).Run();
  }
  const std::string samples = TakeValue(args, "--pb_samples=");
  bench::RatioReporter reporter(!TakeFlag(args, "--pb_no_context"));
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!samples.empty()) return reporter.WriteSamples(samples) ? 0 : 1;
  std::printf("\n");
  reporter.PrintRatios();
  return 0;
}
