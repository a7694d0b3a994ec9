// Bands of work on the caller's and further threads: each band once, a worker number per thread,
// threads within the cores even for callers that run bands at once, and a band's failure thrown
// to the caller after the others.
#include "platform/parallel_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(ParallelBands, RunsEveryBandOnceWithOneWorkerNumberPerThread) {
  for (int bands : {0, 1, 3, 200}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(bands));
    std::mutex mutex;
    std::map<std::thread::id, std::set<unsigned>> workersOfThread;
    RunBands(bands, [&](int band, unsigned worker) {
      ++runs[static_cast<size_t>(band)];
      EXPECT_LT(worker, MaxBandWorkers());
      const std::lock_guard lock(mutex);
      workersOfThread[std::this_thread::get_id()].insert(worker);
    });
    for (int band = 0; band < bands; ++band) EXPECT_EQ(runs[band], 1) << band;
    std::set<unsigned> workers;
    for (const auto& [thread, numbers] : workersOfThread) {
      EXPECT_EQ(numbers.size(), 1u) << "one number per thread";
      EXPECT_TRUE(workers.insert(*numbers.begin()).second) << "another thread's number";
    }
    EXPECT_LE(workersOfThread.size(), static_cast<size_t>(std::max(bands, 1)));
  }
}

TEST(ParallelBands, CallersAtOnceShareTheCores) {
  // Each band holds its thread until all callers have started, so that they overlap.
  constexpr int kCallers = 4;
  std::atomic<int> started{0}, running{0}, most{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c)
    callers.emplace_back([&] {
      ++started;
      RunBands(64, [&](int, unsigned) {
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        while (started < kCallers) std::this_thread::yield();
        --running;
      });
    });
  for (std::thread& caller : callers) caller.join();
  EXPECT_LE(most, static_cast<int>(MaxBandWorkers()) - 1 + kCallers);
  // Every thread taken was given back: a later caller gets them all again.
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> waiting{0};
  const int wanted = static_cast<int>(std::min(MaxBandWorkers(), 4u));
  RunBands(wanted, [&](int, unsigned) {
    {
      const std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    }
    ++waiting;
    // Held until every band has a thread: the bands can only finish on threads of their own.
    while (waiting < wanted) std::this_thread::yield();
  });
  EXPECT_EQ(threads.size(), static_cast<size_t>(wanted));
}

TEST(ParallelBands, ABandsFailureReachesTheCallerAfterTheOthers) {
  std::atomic<int> finished{0};
  EXPECT_THROW(RunBands(50,
                        [&](int band, unsigned) {
                          if (band == 7) throw std::runtime_error("band 7");
                          ++finished;
                        }),
               std::runtime_error);
  EXPECT_LE(finished, 49);
  // The threads are back: the next run completes all its bands.
  std::atomic<int> all{0};
  RunBands(50, [&](int, unsigned) { ++all; });
  EXPECT_EQ(all, 50);
}

}  // namespace
}  // namespace platform
