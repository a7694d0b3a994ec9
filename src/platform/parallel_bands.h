#pragma once

#include <functional>

namespace platform {

// Runs a piece of pixel work in bands on the calling thread and threads of its own, as many as
// the process has cores free for: the threads of all callers together stay within one per core
// (less the callers' own), so that bands run inside workers of a pool do not multiply them.
//
//   std::vector<TScratch> scratch(MaxBandWorkers());
//   RunBands(strips, [&](int strip, unsigned worker) { BlurStrip(strip, scratch[worker]); });
//
// worker (below MaxBandWorkers()) is the same for every band one thread runs, so that the caller
// keeps a buffer per worker. Returns when every band is done; the first exception a band threw
// is thrown again then.
unsigned MaxBandWorkers();
void RunBands(int bands, const std::function<void(int band, unsigned worker)>& run);

}  // namespace platform
