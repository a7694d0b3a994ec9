#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/timer.h"

namespace platform {

// Timers on a clock that only Advance moves: the tests' timer factory. Timers fire in time
// order (ties in creation order), each as often as its interval fits into the advanced time.
// Timers may outlive the factory (they stop firing).
class TManualTimers : public ITimerFactory {
 public:
  TManualTimers();
  std::unique_ptr<TTimer> NewTimer() override;

  // Moves the clock on by ms, firing the timers that come due on the way.
  void Advance(int64_t ms);
  int64_t Now() const;

 private:
  struct TClock;
  class TManualTimer;
  std::shared_ptr<TClock> FClock;
};

}  // namespace platform
