#pragma once

// Speed goals are ratios between two benchmarks of the same run: the program's code and a
// reference (the codec library's own call, memcpy, a raw file write) on the same data.
//
//   PB_RATIO(blend_vs_memcpy, "BM_Blend/4096", "BM_Memcpy/4096", 4.0);
// prints, after the run, measured time / reference time and whether it is within the goal.
// PB_CPU_RATIO compares the CPU time of both instead, for work whose waits on the disk are not
// the program's own (fsync).

#include <string>
#include <vector>

namespace bench {

struct RatioGoal {
  std::string name;
  std::string measured;   // benchmark name as Google Benchmark reports it
  std::string reference;  // likewise
  double goal;            // the largest acceptable ratio
  bool cpuTime = false;   // compare CPU time rather than real time
};

int RegisterRatio(RatioGoal goal);
const std::vector<RatioGoal>& RatioGoals();

}  // namespace bench

#define PB_RATIO(id, measured, reference, goal) \
  static const int pb_ratio_##id = ::bench::RegisterRatio({#id, measured, reference, goal})
#define PB_CPU_RATIO(id, measured, reference, goal) \
  static const int pb_ratio_##id = ::bench::RegisterRatio({#id, measured, reference, goal, true})
