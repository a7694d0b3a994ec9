#pragma once

// Speed goals are ratios between two benchmarks of the same run: the program's code and a
// reference (the codec library's own call, memcpy, a raw file write) on the same data.
//
//   PB_RATIO(blend_vs_memcpy, "BM_Blend/4096", "BM_Memcpy/4096", 4.0);
// prints, after the run, measured time / reference time and whether it is within the goal.

#include <string>

namespace bench {

struct RatioGoal {
  std::string name;
  std::string measured;   // benchmark name as Google Benchmark reports it
  std::string reference;  // likewise
  double goal;            // the largest acceptable ratio
};

int RegisterRatio(RatioGoal goal);

}  // namespace bench

#define PB_RATIO(id, measured, reference, goal) \
  static const int pb_ratio_##id = ::bench::RegisterRatio({#id, measured, reference, goal})
