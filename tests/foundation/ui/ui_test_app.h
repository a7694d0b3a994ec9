#pragma once

#include <QApplication>

namespace foundation {

// The application of the window tests (offscreen), with the skin loaded.
QApplication& App();

}  // namespace foundation
