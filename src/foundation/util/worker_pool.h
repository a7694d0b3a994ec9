#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

// Runs tasks on worker threads, at most one worker per core unless told otherwise, in the order
// they were posted. Workers start as tasks arrive and stay until the pool goes, which first
// runs every task already posted. A task must not raise; what it raises ends the program.
//
//   TWorkerPool pool;
//   for (const auto& file : files) pool.Post([file] { Decode(file); });
//   pool.Wait();  // every task posted so far has run
class TWorkerPool {
 public:
  explicit TWorkerPool(unsigned workers = CoreCount());
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // One per core, at least one.
  static unsigned CoreCount();
  // The process's pool for work that waits on no other (thumbnails, image reads), one worker
  // per core, shared so that the browsers of a window do not each start their own.
  static TWorkerPool& Shared();

  unsigned WorkerCount() const { return FWorkerCount; }
  void Post(std::function<void()> task);
  // Until every task posted so far has run. Not from a task of the same pool.
  void Wait();

 private:
  void Work();

  const unsigned FWorkerCount;
  std::mutex FMutex;
  std::condition_variable FArrived;
  std::condition_variable FDrained;
  std::deque<std::function<void()>> FTasks;
  std::vector<std::thread> FWorkers;
  size_t FIdle = 0;
  size_t FRunning = 0;
  bool FStopping = false;
};

}  // namespace foundation
