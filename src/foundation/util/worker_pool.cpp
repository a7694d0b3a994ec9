#include "foundation/util/worker_pool.h"

#include <algorithm>

namespace foundation {

TWorkerPool::TWorkerPool(unsigned workers) : FWorkerCount(std::max(1u, workers)) {}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FArrived.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
}

unsigned TWorkerPool::CoreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

TWorkerPool& TWorkerPool::Shared() {
  static TWorkerPool pool;
  return pool;
}

void TWorkerPool::Post(std::function<void()> task) {
  {
    std::lock_guard lock(FMutex);
    FTasks.push_back(std::move(task));
    // A new worker only when none waits for work: a pool of small tasks stays small.
    if (FIdle < FTasks.size() && FWorkers.size() < FWorkerCount)
      FWorkers.emplace_back([this] { Work(); });
  }
  FArrived.notify_one();
}

void TWorkerPool::Wait() {
  std::unique_lock lock(FMutex);
  FDrained.wait(lock, [this] { return FTasks.empty() && FRunning == 0; });
}

void TWorkerPool::Work() {
  std::unique_lock lock(FMutex);
  for (;;) {
    ++FIdle;
    FArrived.wait(lock, [this] { return FStopping || !FTasks.empty(); });
    --FIdle;
    if (FTasks.empty()) return;  // stopping, and nothing is left to run
    std::function<void()> task = std::move(FTasks.front());
    FTasks.pop_front();
    ++FRunning;
    lock.unlock();
    task();
    task = nullptr;  // what it holds goes before the pool counts it done
    lock.lock();
    --FRunning;
    if (FTasks.empty() && FRunning == 0) FDrained.notify_all();
  }
}

}  // namespace foundation
