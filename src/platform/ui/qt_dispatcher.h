#pragma once

#include <QObject>

#include "platform/queued_dispatcher.h"

namespace platform {

// The program's main-thread dispatcher: calls from workers run in the Qt event loop of the
// thread that created it (the GUI thread). Create it after the QApplication and install it with
// SetMainThreadDispatcher; destroying it fails the calls still waiting.
class TQtDispatcher : public TQueuedDispatcher {
 public:
  ~TQtDispatcher() override { Shutdown(); }

 protected:
  void CallAdded() override;

 private:
  QObject FReceiver;  // lives in the creating thread; its posted calls die with it
};

}  // namespace platform
