// The reference of the start-up benchmark (startup_bench.cpp): a bare Qt Widgets window, shown
// as soon as the application object exists.
#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/first_window_exit.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  platform::TFirstWindowExit::InstallIfAsked(arguments);
  QWidget window;
  window.resize(500, 300);
  window.show();
  return application.exec();
}
