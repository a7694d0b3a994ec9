/*
 * Hands calls from worker threads to the main thread through one locked queue. Synchronize and
 * Queue add entries, ProcessPending takes them out and runs them, and a synchronised caller sleeps
 * on its own TSyncState until Finish reports the result or exception. Shutdown finishes the
 * waiting entries with an error instead of running them.
 */
#include "platform/queued_dispatcher.h"

#include <algorithm>

#include "platform/unhandled.h"

namespace platform {
namespace {

constexpr const char* kStopped = "The main-thread dispatcher has stopped";

}  // namespace

void TQueuedDispatcher::TSyncState::Finish(std::exception_ptr error) {
  {
    std::lock_guard lock(Mutex);
    Error = std::move(error);
    Done = true;
  }
  // The queue entry still shares ownership of this state, so it outlives a waiter that wakes and
  // leaves early.
  Finished.notify_all();
}

TQueuedDispatcher::TQueuedDispatcher() : FMainThread(std::this_thread::get_id()) {}

TQueuedDispatcher::~TQueuedDispatcher() { Shutdown(); }

void TQueuedDispatcher::Add(TPending pending) {
  // Everything under the lock: once the main thread sees the call it may destroy the dispatcher.
  std::lock_guard lock(FMutex);
  // A stopped queue would never run the call: a synchronised caller learns it by exception, a
  // queued call is dropped silently.
  if (FStopped) {
    if (pending.Sync) throw EDispatcherError(kStopped);
    return;
  }
  FPending.push_back(std::move(pending));
  FArrived.notify_all();
  CallAdded();
}

void TQueuedDispatcher::Synchronize(std::function<void()> call) {
  // Waiting here for the main thread would make it wait for itself.
  if (IsMainThread()) {
    call();
    return;
  }
  auto state = std::make_shared<TSyncState>();
  Add({std::move(call), state});
  std::unique_lock lock(state->Mutex);
  state->Finished.wait(lock, [&] { return state->Done; });
  if (state->Error) std::rethrow_exception(state->Error);
}

void TQueuedDispatcher::Queue(std::function<void()> call) {
  if (IsMainThread()) {
    // Runs at once, ahead of calls still in the queue.
    call();
    return;
  }
  Add({std::move(call), nullptr});
}

int TQueuedDispatcher::ProcessPending() {
  std::deque<TPending> batch;
  {
    std::lock_guard lock(FMutex);
    // The calls run without the lock, so they and the workers can add more; those wait for the
    // next batch.
    batch.swap(FPending);
  }
  for (TPending& p : batch) {
    if (!p.Sync) {
      RunGuarded("queued call", p.Call);
      continue;
    }
    std::exception_ptr error;
    try {
      p.Call();
    } catch (...) {
      error = std::current_exception();
    }
    p.Sync->Finish(error);
  }
  return static_cast<int>(batch.size());
}

bool TQueuedDispatcher::WaitForCalls(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  return FArrived.wait_for(lock, timeout, [&] { return !FPending.empty(); });
}

bool TQueuedDispatcher::ProcessUntil(const std::function<bool()>& done,
                                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return done();
    // Short waits: done() may turn true without any call arriving.
    if (WaitForCalls(std::min(left, std::chrono::milliseconds(10)))) ProcessPending();
  }
  return true;
}

void TQueuedDispatcher::Shutdown() {
  std::deque<TPending> dropped;
  {
    std::lock_guard lock(FMutex);
    // Set under the same lock as the swap, so no call can slip in afterwards and wait forever.
    FStopped = true;
    dropped.swap(FPending);
  }
  for (TPending& p : dropped) {
    if (p.Sync) p.Sync->Finish(std::make_exception_ptr(EDispatcherError(kStopped)));
  }
}

}  // namespace platform
