/*
 * Runs queued jobs on a fixed set of threads. Post appends a job and wakes one thread; Work takes
 * the oldest, runs it without the lock and counts it in FRunning meanwhile. Wait and WaitFor sleep
 * until the queue is empty and that count is zero. FMutex guards the queue, the count and the stop
 * flag.
 */
#include "foundation/util/worker_pool.h"

#include <algorithm>

namespace foundation {

// hardware_concurrency may return 0 when the number is unknown.
unsigned TWorkerPool::DefaultWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool pool;
  return pool;
}

TWorkerPool::TWorkerPool(unsigned workers) {
  for (unsigned i = 0; i < std::max(1u, workers); ++i)
    FThreads.emplace_back([this, i] { Work(i); });
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard lock(FMutex);
    // Set under the lock, so a worker about to sleep cannot miss it.
    FStopping = true;
    FJobs.clear();
  }
  FWake.notify_all();
  for (std::thread& thread : FThreads) thread.join();
}

void TWorkerPool::Post(TJob job) {
  {
    std::lock_guard lock(FMutex);
    FJobs.push_back(std::move(job));
  }
  FWake.notify_one();
}

void TWorkerPool::Drop() {
  std::lock_guard lock(FMutex);
  FJobs.clear();
  // With no job running, no worker would signal idleness, so waiters are woken here.
  if (FRunning == 0) FIdle.notify_all();
}

void TWorkerPool::Wait() {
  std::unique_lock lock(FMutex);
  FIdle.wait(lock, [this] { return FJobs.empty() && FRunning == 0; });
}

bool TWorkerPool::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(FMutex);
  return FIdle.wait_for(lock, limit, [this] { return FJobs.empty() && FRunning == 0; });
}

void TWorkerPool::Work(unsigned worker) {
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FStopping || !FJobs.empty(); });
    if (FStopping) return;
    TJob job = std::move(FJobs.front());
    FJobs.pop_front();
    // Raised under the lock that removed the job; otherwise Wait could see an idle pool in
    // between.
    ++FRunning;
    lock.unlock();
    job(worker);
    // The job's captures go before the pool says it is idle.
    job = nullptr;
    lock.lock();
    --FRunning;
    if (FRunning == 0 && FJobs.empty()) FIdle.notify_all();
  }
}

}  // namespace foundation
