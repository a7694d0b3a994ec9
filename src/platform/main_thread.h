#pragma once

#include <functional>
#include <stdexcept>

namespace platform {

// Raised by a synchronised call that cannot run: no dispatcher installed, or it was stopped.
class EDispatcherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs calls on the program's main thread for worker threads.
class IMainThreadDispatcher {
 public:
  virtual ~IMainThreadDispatcher() = default;
  // Runs call on the main thread and waits for it; what it throws is raised in the caller.
  // On the main thread itself the call runs at once.
  virtual void Synchronize(std::function<void()> call) = 0;
  // Has call run on the main thread later and returns at once; what it throws is reported
  // (unhandled.h). On the main thread itself the call runs at once.
  virtual void Queue(std::function<void()> call) = 0;
};

// The program's dispatcher: the Qt one in the program, a TQueuedDispatcher in tests. Install
// before worker threads start; nullptr removes it.
void SetMainThreadDispatcher(IMainThreadDispatcher* dispatcher);
IMainThreadDispatcher* MainThreadDispatcher();

// Through the installed dispatcher; EDispatcherError when there is none.
void Synchronize(std::function<void()> call);
void Queue(std::function<void()> call);

// Installs a dispatcher for the lifetime of the object.
class TScopedDispatcher {
 public:
  explicit TScopedDispatcher(IMainThreadDispatcher& d) : FPrevious(MainThreadDispatcher()) {
    SetMainThreadDispatcher(&d);
  }
  ~TScopedDispatcher() { SetMainThreadDispatcher(FPrevious); }
  TScopedDispatcher(const TScopedDispatcher&) = delete;
  TScopedDispatcher& operator=(const TScopedDispatcher&) = delete;

 private:
  IMainThreadDispatcher* FPrevious;
};

}  // namespace platform
