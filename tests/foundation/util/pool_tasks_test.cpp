#include "foundation/util/pool_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <vector>

namespace foundation {
namespace {

TEST(PoolTasks, RunsEveryTaskOnceAndReturnsWhenAllEnded) {
  TWorkerPool pool(3);
  for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{100}}) {
    std::vector<std::atomic<int>> runs(count);
    RunTasks(pool, count, [&](size_t i) { ++runs[i]; });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << count << " tasks, task " << i;
  }
}

// Tasks run on the workers as well as on the caller: two that wait for each other end.
TEST(PoolTasks, TasksRunSideBySide) {
  TWorkerPool pool(2);
  std::atomic<int> arrived = 0;
  RunTasks(pool, 2, [&](size_t) {
    ++arrived;
    while (arrived < 2) std::this_thread::yield();
  });
  EXPECT_EQ(arrived, 2);
}

// The caller takes the tasks no worker can: from the pool's only worker, or with the worker held
// by another job until the run is over.
TEST(PoolTasks, EndsWhenNoWorkerIsFree) {
  TWorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  pool.Post([released](unsigned) { released.wait(); });
  std::atomic<int> runs = 0;
  RunTasks(pool, 10, [&](size_t) { ++runs; });
  EXPECT_EQ(runs, 10);
  release.set_value();
  pool.Wait();

  std::promise<int> nested;
  pool.Post([&](unsigned) {
    std::atomic<int> inner = 0;
    RunTasks(pool, 10, [&](size_t) { ++inner; });
    nested.set_value(inner);
  });
  EXPECT_EQ(nested.get_future().get(), 10);
  pool.Wait();
}

TEST(PoolTasks, TheFirstFailureIsThrownAfterEveryTaskEnded) {
  TWorkerPool pool(3);
  std::atomic<int> runs = 0;
  EXPECT_THROW(RunTasks(pool, 20,
                        [&](size_t i) {
                          ++runs;
                          if (i % 5 == 0) throw std::runtime_error("task failed");
                        }),
               std::runtime_error);
  EXPECT_EQ(runs, 20);
}

}  // namespace
}  // namespace foundation
