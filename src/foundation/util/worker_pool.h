#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

// Worker threads, one per core unless told otherwise, that run posted jobs in the order they
// were posted. A job gets the number of the worker that runs it (0 .. Workers() - 1), so that a
// caller can keep one decoder or bitmap per worker. Jobs must not throw; one that does ends the
// program, as any uncaught exception on a thread does.
//
//   TWorkerPool pool;
//   std::vector<TBitmap32> canvases(pool.Workers());
//   pool.Post([&](unsigned worker) { Render(canvases[worker]); });
//   pool.Wait();
class TWorkerPool {
 public:
  using TJob = std::function<void(unsigned worker)>;

  static unsigned DefaultWorkers();
  // The process's pool for work that waits on no other (thumbnails, image reads), shared so
  // that the browsers of a window do not each start their own.
  static TWorkerPool& Shared();

  explicit TWorkerPool(unsigned workers = DefaultWorkers());
  // Drops the jobs not begun and waits for those running.
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  unsigned Workers() const { return static_cast<unsigned>(FThreads.size()); }
  void Post(TJob job);
  // Forgets the jobs not begun; those running go on to their end.
  void Drop();
  // Returns when no job is waiting or running.
  void Wait();
  // The same for at most the time given: whether the pool is idle.
  bool WaitFor(std::chrono::milliseconds limit);

 private:
  void Work(unsigned worker);

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FIdle;
  std::deque<TJob> FJobs;
  unsigned FRunning = 0;
  bool FStopping = false;
  std::vector<std::thread> FThreads;
};

}  // namespace foundation
