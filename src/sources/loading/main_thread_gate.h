#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace sources {

// The worker's way to run calls on the main thread that its owner can close: once closed no
// further call runs, and a worker waiting for one is released at once. So an owner that cancels
// and joins its worker on destruction never waits for the main thread it blocks, and no call
// reaches the freed owner.
class TMainThreadGate {
 public:
  TMainThreadGate();
  // Worker: has the call run on the main thread (through the program's dispatcher) and waits for
  // it; false when the gate was closed first. What the call raises is raised here.
  bool Run(std::function<void()> call) const;
  // Main thread.
  void Close();

 private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Closed = false;
  };
  std::shared_ptr<TState> FState;
};

}  // namespace sources
