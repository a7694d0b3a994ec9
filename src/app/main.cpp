#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "platform/program_info.h"
#include "platform/timer.h"
#include "platform/ui/qt_dispatcher.h"
#include "platform/ui/qt_timer.h"

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", platform::ProgramTitle().c_str());
      return 0;
    }
  }
  QApplication application(argc, argv);
  // Worker threads and model timers reach the Qt event loop through these two.
  platform::TQtDispatcher dispatcher;
  platform::TScopedDispatcher dispatcherInstalled(dispatcher);
  platform::TQtTimerFactory timers;
  platform::SetTimerFactory(&timers);
  app::MainWindow window;
  window.show();
  const int status = application.exec();
  platform::SetTimerFactory(nullptr);
  return status;
}
