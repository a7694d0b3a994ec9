#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/main_thread.h"

namespace platform {

// A dispatcher whose calls wait in a queue until the main thread (the one that created it)
// runs them with ProcessPending. Tests pump it themselves; the Qt dispatcher pumps it from the
// event loop. Stopping it (Shutdown or destruction) fails waiting synchronised calls with
// EDispatcherError and drops queued ones, so no worker waits forever.
class TQueuedDispatcher : public IMainThreadDispatcher {
 public:
  TQueuedDispatcher();
  ~TQueuedDispatcher() override;
  TQueuedDispatcher(const TQueuedDispatcher&) = delete;
  TQueuedDispatcher& operator=(const TQueuedDispatcher&) = delete;

  void Synchronize(std::function<void()> call) override;
  void Queue(std::function<void()> call) override;

  // Main thread: runs the calls waiting now, in order; returns how many ran.
  int ProcessPending();
  // Main thread: waits up to timeout for a call to arrive; true when one is waiting.
  bool WaitForCalls(std::chrono::milliseconds timeout);
  // Main thread: runs calls as they arrive until done() holds (checked after each batch) or the
  // timeout passes; returns done().
  bool ProcessUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  void Shutdown();
  bool IsMainThread() const { return std::this_thread::get_id() == FMainThread; }

 protected:
  // Called on the adding thread, under the queue's lock (so it must not call back into the
  // dispatcher), after a call was added; the Qt dispatcher wakes its event loop here.
  // Derived classes call Shutdown in their destructor.
  virtual void CallAdded() {}

 private:
  // Owned with the waiting worker, which so never touches the dispatcher once woken.
  struct TSyncState {
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
    std::exception_ptr Error;
    void Finish(std::exception_ptr error);
  };
  struct TPending {
    std::function<void()> Call;
    std::shared_ptr<TSyncState> Sync;  // null for queued calls
  };

  void Add(TPending pending);

  const std::thread::id FMainThread;
  std::mutex FMutex;
  std::condition_variable FArrived;
  std::deque<TPending> FPending;
  bool FStopped = false;
};

}  // namespace platform
