/*
 * Simulates timers on a hand-driven clock. The timers share the clock with their factory and list
 * themselves in it; Advance repeatedly picks the earliest one due, moves the clock to that moment
 * and fires it.
 */
#include "platform/manual_timer.h"

#include <algorithm>

namespace platform {

struct TManualTimers::TClock {
  int64_t Now = 0;
  std::vector<TManualTimer*> Timers;  // in creation order
};

class TManualTimers::TManualTimer : public TTimer {
 public:
  explicit TManualTimer(std::shared_ptr<TClock> clock) : FClock(std::move(clock)) {
    FClock->Timers.push_back(this);
    Restart();
  }
  ~TManualTimer() override { std::erase(FClock->Timers, this); }

  bool Due(int64_t until) const { return Running() && FDue <= until; }
  int64_t DueTime() const { return FDue; }
  // The next due time is set before Tick, and nothing is touched after it, because the handler may
  // free this timer. Counting from the old due time keeps the rhythm: interval 100 and
  // Advance(250) fire at 100 and 200.
  void Fire() {
    FDue += Interval();
    Tick();
  }

 protected:
  void Restart() override { FDue = FClock->Now + Interval(); }

 private:
  std::shared_ptr<TClock> FClock;
  int64_t FDue = 0;
};

TManualTimers::TManualTimers() : FClock(std::make_shared<TClock>()) {}

std::unique_ptr<TTimer> TManualTimers::NewTimer() { return std::make_unique<TManualTimer>(FClock); }

int64_t TManualTimers::Now() const { return FClock->Now; }

void TManualTimers::Advance(int64_t ms) {
  const int64_t until = FClock->Now + std::max<int64_t>(ms, 0);
  // One firing at a time, looked up afresh: handlers may create, change or free timers.
  for (;;) {
    TManualTimer* next = nullptr;
    for (TManualTimer* t : FClock->Timers) {
      // The strict comparison leaves ties to the timer created first.
      if (t->Due(until) && (!next || t->DueTime() < next->DueTime())) next = t;
    }
    if (!next) break;
    FClock->Now = next->DueTime();
    next->Fire();
  }
  FClock->Now = until;
}

}  // namespace platform
