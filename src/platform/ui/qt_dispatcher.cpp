/*
 * Wakes the receiver's event loop so queued calls run in its thread.
 */
#include "platform/ui/qt_dispatcher.h"

#include <QMetaObject>

namespace platform {

void TQtDispatcher::CallAdded() {
  QMetaObject::invokeMethod(
      &FReceiver, [this] { ProcessPending(); }, Qt::QueuedConnection);
}

}  // namespace platform
