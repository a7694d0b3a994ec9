#pragma once

#include <functional>
#include <memory>

namespace platform {

// A timer of the main thread, as the class library's: it calls OnTimer every Interval
// milliseconds while Enabled (both as the class library starts them: 1000 and true), and not at
// all with Interval 0 or OnTimer empty. Changing Interval or Enabled starts the count again.
// What OnTimer throws is reported (unhandled.h). The program's timers run in the Qt event loop;
// tests advance a manual clock (manual_timer.h). Used on the main thread only.
class TTimer {
 public:
  virtual ~TTimer() = default;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  int Interval() const { return FInterval; }
  void SetInterval(int ms);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  std::function<void()> OnTimer;

 protected:
  TTimer() = default;
  bool Running() const { return FEnabled && FInterval > 0; }
  // Called after Interval or Enabled changed: stop, and start counting again when Running().
  virtual void Restart() = 0;
  // One tick: calls OnTimer, guarded (OnTimer may destroy the timer).
  void Tick();

 private:
  int FInterval = 1000;
  bool FEnabled = true;
};

class ITimerFactory {
 public:
  virtual ~ITimerFactory() = default;
  virtual std::unique_ptr<TTimer> NewTimer() = 0;
};

// Installs the factory that CreateTimer uses (nullptr: the default, a manual clock that only
// a test advances, so model objects with timers can be made without an event loop).
void SetTimerFactory(ITimerFactory* factory);
std::unique_ptr<TTimer> CreateTimer();

}  // namespace platform
