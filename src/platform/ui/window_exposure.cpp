/*
 * Shows a window and pumps events until it is exposed or the deadline passes, then once more so it
 * paints.
 */
#include "platform/ui/window_exposure.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <thread>

namespace platform {

namespace {

// The native handle is null until the window has been created, so it is tested first.
bool Exposed(const QWidget& window) {
  return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

}  // namespace

void TWindowExposure::ShowAndAwait(QWidget& window, std::chrono::milliseconds timeout) {
  window.show();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  QCoreApplication::processEvents();
  while (!Exposed(window) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QCoreApplication::processEvents();
  }
  // The paint that the exposure asked for.
  QCoreApplication::processEvents();
}

}  // namespace platform
