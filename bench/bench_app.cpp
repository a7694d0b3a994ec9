/*
 * Hands out one lazily built QApplication whose argc and argv are static, since Qt keeps referring
 * to them.
 */
#include "bench_app.h"

namespace bench {

QApplication& App() {
  static int argc = 1;
  static char name[] = "pb_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace bench
