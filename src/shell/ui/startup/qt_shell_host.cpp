#include "shell/ui/startup/qt_shell_host.h"

#include <QApplication>

#include "shell/ui/login/splash.h"

namespace shell {

void TQtShellHost::Quit() {
  // Queued, so that the asking routine runs to its end and a loop not yet running still ends.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TQtShellHost::ProcessMessages() { QCoreApplication::processEvents(); }

void TQtShellHost::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TQtShellHost::ShrinkSplash() {
  FSplash.setWindowFlag(Qt::FramelessWindowHint, true);
  FSplash.HideSplash(false);
}

}  // namespace shell
