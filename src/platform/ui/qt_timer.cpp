/*
 * Runs each timer on a precise QTimer, which Restart stops and starts again only while the base
 * class reports it running.
 */
#include "platform/ui/qt_timer.h"

namespace platform {

std::unique_ptr<TTimer> TQtTimerFactory::NewTimer() { return std::make_unique<TQtTimer>(); }

TQtTimer::TQtTimer() {
  FTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
  Restart();
}

void TQtTimer::Restart() {
  FTimer.stop();
  if (Running()) FTimer.start(Interval());
}

}  // namespace platform
