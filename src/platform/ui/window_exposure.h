#pragma once

#include <chrono>

class QWidget;

namespace platform {

// A window that must be seen before a long piece of work on the user-interface thread (the
// splash while the program starts): shown, and its events handled until the window system
// has put it on the screen and it has painted. Under X11 a window appears only once the
// window manager has mapped it, some time after show() returns.
class TWindowExposure {
 public:
  // Gives up after the time: the work goes on without the window.
  static void ShowAndAwait(QWidget& window,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(500));
};

}  // namespace platform
