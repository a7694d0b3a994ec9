#include "foundation/util/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

namespace foundation {
namespace {

using namespace std::chrono_literals;

// Tasks that hold their worker until released, counting how many run together.
struct THeldTasks {
  std::promise<void> Release;
  std::shared_future<void> Released{Release.get_future().share()};
  std::atomic<int> Running{0};
  std::atomic<int> MostAtOnce{0};
  std::atomic<int> Done{0};

  std::function<void()> Task() {
    return [this] {
      const int now = ++Running;
      int most = MostAtOnce.load();
      while (now > most && !MostAtOnce.compare_exchange_weak(most, now)) {
      }
      Released.wait();
      --Running;
      ++Done;
    };
  }
  // Until that many tasks run at once (or a few seconds have gone).
  bool AwaitRunning(int count) {
    for (int i = 0; i < 500 && Running.load() < count; ++i) std::this_thread::sleep_for(10ms);
    return Running.load() >= count;
  }
};

TEST(WorkerPoolTest, RunsAsManyTasksAtOnceAsItHasWorkersAndWaitReturnsWhenAllRan) {
  for (unsigned workers : {1u, 3u}) {
    SCOPED_TRACE(workers);
    TWorkerPool pool(workers);
    THeldTasks tasks;
    for (int i = 0; i < 7; ++i) pool.Post(tasks.Task());
    ASSERT_TRUE(tasks.AwaitRunning(static_cast<int>(workers)));
    std::this_thread::sleep_for(50ms);  // room for a worker too many to start
    EXPECT_EQ(tasks.Running.load(), static_cast<int>(workers));
    tasks.Release.set_value();
    pool.Wait();
    EXPECT_EQ(tasks.Done.load(), 7);
    EXPECT_EQ(tasks.MostAtOnce.load(), static_cast<int>(workers));
  }
}

TEST(WorkerPoolTest, TasksRunOnWorkerThreadsInTheOrderPosted) {
  TWorkerPool pool(1);
  std::vector<int> order;
  std::set<std::thread::id> threads;
  for (int i = 0; i < 5; ++i)
    pool.Post([&, i] {
      order.push_back(i);
      threads.insert(std::this_thread::get_id());
    });
  pool.Wait();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(WorkerPoolTest, GoingRunsTheTasksPostedFirst) {
  std::atomic<int> done{0};
  {
    TWorkerPool pool(2);
    for (int i = 0; i < 20; ++i)
      pool.Post([&] {
        std::this_thread::sleep_for(1ms);
        ++done;
      });
  }
  EXPECT_EQ(done.load(), 20);
}

TEST(WorkerPoolTest, StartsNoMoreWorkersThanTasksNeedAndOnePerCoreByDefault) {
  TWorkerPool pool(8);
  std::set<std::thread::id> threads;
  std::mutex mutex;
  for (int i = 0; i < 10; ++i) {  // one at a time: the idle worker takes each
    pool.Post([&] {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
    pool.Wait();
  }
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(TWorkerPool().WorkerCount(), std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(TWorkerPool(0).WorkerCount(), 1u);
}

}  // namespace
}  // namespace foundation
