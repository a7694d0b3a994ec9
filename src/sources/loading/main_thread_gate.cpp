/*
 * Queues a call for the main thread and blocks the worker until it is done or the gate is closed.
 * The queued function shares ownership of the state, so it can still find the gate closed after
 * the gate itself is gone.
 */
#include "sources/loading/main_thread_gate.h"

#include <exception>

#include "platform/main_thread.h"

namespace sources {

namespace {

struct TCall {
  bool Done = false;
  std::exception_ptr Error;
};

}  // namespace

TMainThreadGate::TMainThreadGate() : FState(std::make_shared<TState>()) {}

bool TMainThreadGate::Run(std::function<void()> call) const {
  auto state = FState;
  auto pending = std::make_shared<TCall>();
  platform::Queue([state, pending, call = std::move(call)] {
    {
      std::lock_guard lock(state->Mutex);
      if (state->Closed) return;
    }
    // Only the main thread closes the gate, so it stays open while the call runs.
    std::exception_ptr error;
    // Called without the mutex, so that the call may close the gate itself. An exception is
    // carried over to the worker instead of leaving through the dispatcher.
    try {
      call();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(state->Mutex);
    pending->Done = true;
    pending->Error = error;
    state->Changed.notify_all();
  });
  std::unique_lock lock(state->Mutex);
  state->Changed.wait(lock, [&] { return pending->Done || state->Closed; });
  // A call that finished before the gate closed still counts as run.
  if (!pending->Done) return false;
  if (pending->Error) std::rethrow_exception(pending->Error);
  return true;
}

void TMainThreadGate::Close() {
  std::lock_guard lock(FState->Mutex);
  FState->Closed = true;
  FState->Changed.notify_all();
}

}  // namespace sources
