#pragma once

#include <QApplication>

namespace enginetest {

// The Qt application that clipboards, fonts and the PDF writer need; made once, unless another
// test of the binary made one already.
inline void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "engine_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
}

}  // namespace enginetest
