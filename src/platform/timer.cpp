/*
 * Holds a timer's settings and chooses the factory that makes it; changed settings reach the
 * derived class through Restart.
 */
#include "platform/timer.h"

#include <atomic>

#include "platform/manual_timer.h"
#include "platform/unhandled.h"

namespace platform {
namespace {

std::atomic<ITimerFactory*> gFactory{nullptr};

ITimerFactory& DefaultFactory() {
  static TManualTimers timers;
  return timers;
}

}  // namespace

void TTimer::SetInterval(int ms) {
  if (ms == FInterval) return;
  // A negative interval is stored as 0, which makes Running() false.
  FInterval = ms < 0 ? 0 : ms;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Restart();
}

void TTimer::Tick() {
  // A copy: the handler may free the timer and with it OnTimer.
  const std::function<void()> handler = OnTimer;
  if (handler) RunGuarded("timer", handler);
}

// Only the pointer is kept, so the factory must outlive its installation; timers already made are
// not touched.
void SetTimerFactory(ITimerFactory* factory) { gFactory.store(factory); }

std::unique_ptr<TTimer> CreateTimer() {
  ITimerFactory* f = gFactory.load();
  return (f ? *f : DefaultFactory()).NewTimer();
}

}  // namespace platform
