#include "platform/parallel_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The threads that callers may still start between them.
std::atomic<int>& FreeThreads() {
  static std::atomic<int> free{static_cast<int>(MaxBandWorkers()) - 1};
  return free;
}

// Takes up to `wanted` of the free threads; returns how many it took.
int TakeThreads(int wanted) {
  std::atomic<int>& free = FreeThreads();
  int available = free.load();
  int taken = 0;
  do {
    taken = std::clamp(wanted, 0, available);
  } while (taken > 0 && !free.compare_exchange_weak(available, available - taken));
  return taken;
}

}  // namespace

unsigned MaxBandWorkers() {
  static const unsigned workers = std::max(std::thread::hardware_concurrency(), 1u);
  return workers;
}

void RunBands(int bands, const std::function<void(int band, unsigned worker)>& run) {
  if (bands <= 0) return;
  std::atomic<int> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto work = [&](unsigned worker) {
    for (int band = next++; band < bands; band = next++) {
      try {
        run(band, worker);
      } catch (...) {
        const std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next = bands;
      }
    }
  };
  const int helpers = TakeThreads(bands - 1);
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(helpers));
  try {
    for (int i = 0; i < helpers; ++i) threads.emplace_back(work, static_cast<unsigned>(i + 1));
  } catch (...) {
    // No thread to spare after all: those started and the caller share the bands.
  }
  work(0);
  for (std::thread& thread : threads) thread.join();
  FreeThreads() += helpers;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform
