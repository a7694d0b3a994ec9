/*
 * Tests the worker pool through its public calls: jobs are posted as callables that receive the
 * number of the worker running them, and Wait, WaitFor or the pool's end tells when their results
 * may be checked. Where a test depends on a job having begun or still running, promises hold the
 * job at that point. Results live outside the pool's jobs and are captured by reference, so they
 * must outlive it.
 */
#include "foundation/util/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <vector>

namespace foundation {
namespace {

TEST(WorkerPool, RunsEveryJobOnTheWorkersAtOnce) {
  TWorkerPool pool(4);
  ASSERT_EQ(pool.Workers(), 4u);
  // Each job waits until all four run together: a pool of fewer threads never gets there.
  std::atomic<int> arrived = 0;
  std::vector<int> workerOf(4, -1);
  for (int i = 0; i < 4; ++i)
    pool.Post([&, i](unsigned worker) {
      // Each job writes only its own element, so the vector needs no lock; Wait comes before the
      // read.
      workerOf[i] = static_cast<int>(worker);
      ++arrived;
      while (arrived < 4) std::this_thread::yield();
    });
  pool.Wait();
  EXPECT_EQ(std::set<int>(workerOf.begin(), workerOf.end()), (std::set<int>{0, 1, 2, 3}));
}

TEST(WorkerPool, BeginsJobsInTheOrderTheyWerePosted) {
  TWorkerPool pool(1);
  std::vector<int> order;
  // The unguarded vector is fine only because the single worker does all the appending.
  for (int i = 0; i < 50; ++i) pool.Post([&order, i](unsigned) { order.push_back(i); });
  pool.Wait();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST(WorkerPool, DropForgetsTheJobsNotBegunAndLetsTheRunningOneEnd) {
  TWorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> begun;
  std::atomic<int> ran = 0;
  pool.Post([&](unsigned) {
    begun.set_value();
    released.wait();
    ++ran;
  });
  for (int i = 0; i < 10; ++i) pool.Post([&](unsigned) { ++ran; });
  // Without this wait Drop could forget the first job too, and ran would end at 0.
  begun.get_future().wait();
  pool.Drop();
  release.set_value();
  pool.Wait();
  EXPECT_EQ(ran, 1);
}

TEST(WorkerPool, EndingThePoolWaitsForTheRunningJobAndDropsTheRest) {
  std::atomic<int> ran = 0;
  std::promise<void> begun;
  {
    TWorkerPool pool(1);
    pool.Post([&](unsigned) {
      begun.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++ran;
    });
    for (int i = 0; i < 10; ++i) pool.Post([&](unsigned) { ++ran; });
    begun.get_future().wait();
  }
  EXPECT_EQ(ran, 1);
}

TEST(WorkerPool, WaitForTellsWhetherThePoolWentIdleInTime) {
  TWorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  pool.Post([released](unsigned) { released.wait(); });
  EXPECT_FALSE(pool.WaitFor(std::chrono::milliseconds(5)));
  release.set_value();
  EXPECT_TRUE(pool.WaitFor(std::chrono::seconds(30)));
  // An idle pool answers true even with no time to wait.
  EXPECT_TRUE(pool.WaitFor(std::chrono::milliseconds(0)));
}

TEST(WorkerPool, AskedForNoWorkersHasOne) {
  TWorkerPool pool(0);
  EXPECT_EQ(pool.Workers(), 1u);
  EXPECT_GE(TWorkerPool::DefaultWorkers(), 1u);
}

}  // namespace
}  // namespace foundation
