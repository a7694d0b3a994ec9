/*
 * Keeps one process-wide pointer to the main-thread dispatcher, which it does not own, and
 * forwards calls to it.
 */
#include "platform/main_thread.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<IMainThreadDispatcher*> gDispatcher{nullptr};

IMainThreadDispatcher& Installed() {
  // Loaded once, so the pointer tested is the pointer used even if another thread replaces it
  // meanwhile.
  IMainThreadDispatcher* d = gDispatcher.load();
  if (!d) throw EDispatcherError("No main-thread dispatcher is installed");
  return *d;
}

}  // namespace

void SetMainThreadDispatcher(IMainThreadDispatcher* dispatcher) { gDispatcher.store(dispatcher); }

IMainThreadDispatcher* MainThreadDispatcher() { return gDispatcher.load(); }

void Synchronize(std::function<void()> call) { Installed().Synchronize(std::move(call)); }

void Queue(std::function<void()> call) { Installed().Queue(std::move(call)); }

}  // namespace platform
