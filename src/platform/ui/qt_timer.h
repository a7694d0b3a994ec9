#pragma once

#include <QTimer>
#include <memory>

#include "platform/timer.h"

namespace platform {

// Timers of the Qt event loop: the program's timer factory (install with SetTimerFactory).
class TQtTimerFactory : public ITimerFactory {
 public:
  std::unique_ptr<TTimer> NewTimer() override;
};

class TQtTimer : public TTimer {
 public:
  TQtTimer();

 protected:
  void Restart() override;

 private:
  QTimer FTimer;
};

}  // namespace platform
