#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "platform/program_info.h"

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", platform::ProgramTitle().c_str());
      return 0;
    }
  }
  QApplication application(argc, argv);
  app::MainWindow window;
  window.show();
  return application.exec();
}
