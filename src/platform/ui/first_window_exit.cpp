/*
 * Takes the timing argument out of the list and, if it was there, sets an application-wide event
 * filter that ends the process.
 */
#include "platform/ui/first_window_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace platform {

void TFirstWindowExit::InstallIfAsked(std::vector<std::string>& arguments) {
  // Repeated copies go too, and the other arguments keep their order.
  const auto asked = std::remove(arguments.begin(), arguments.end(), kArgument);
  if (asked == arguments.end()) return;
  arguments.erase(asked, arguments.end());
  QCoreApplication::instance()->installEventFilter(new TFirstWindowExit);
}

bool TFirstWindowExit::eventFilter(QObject* watched, QEvent* event) {
  // Qt also sends Expose when a window stops being visible, hence the isExposed() check.
  if (event->type() == QEvent::Expose && watched->isWindowType() &&
      static_cast<QWindow*>(watched)->isExposed())
    std::_Exit(0);
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
