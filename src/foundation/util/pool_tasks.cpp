#include "foundation/util/pool_tasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace foundation {
namespace {

// Shared with the posted jobs, which may begin after RunTasks has returned: such a job finds
// every task taken and touches nothing of the caller's.
struct TTaskRun {
  TTaskRun(size_t count, const std::function<void(size_t)>& task) : Count(count), Task(task) {}

  // Runs tasks until none is left to take.
  void TakeTasks() {
    for (size_t i = Next.fetch_add(1); i < Count; i = Next.fetch_add(1)) {
      try {
        Task(i);
      } catch (...) {
        std::lock_guard lock(FailureMutex);
        if (!Failure) Failure = std::current_exception();
      }
      if (Done.fetch_add(1) + 1 == Count) Done.notify_all();
    }
  }

  const size_t Count;
  const std::function<void(size_t)>& Task;
  std::atomic<size_t> Next = 0;
  std::atomic<size_t> Done = 0;
  std::mutex FailureMutex;
  std::exception_ptr Failure;
};

}  // namespace

void RunTasks(TWorkerPool& pool, size_t count, const std::function<void(size_t)>& task) {
  if (count == 0) return;
  const auto run = std::make_shared<TTaskRun>(count, task);
  const size_t helpers = std::min<size_t>(count - 1, pool.Workers());
  for (size_t i = 0; i < helpers; ++i) pool.Post([run](unsigned) { run->TakeTasks(); });
  run->TakeTasks();
  for (size_t done = run->Done.load(); done != count; done = run->Done.load()) run->Done.wait(done);
  if (run->Failure) std::rethrow_exception(run->Failure);
}

}  // namespace foundation
