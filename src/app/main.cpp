#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/fonts/font_configuration_preload.h"
#include "engine/ui/qt_font_list_preload.h"
#include "foundation/ui/desktop_web_browser.h"
#include "platform/program_info.h"
#include "platform/ui/first_window_exit.h"
#include "shell/ui/startup/program_services.h"
#include "shell/ui/startup/program_start.h"

namespace {

// The last-resort handler: the error that ended the start, told before the program ends.
int Fatal(const std::exception& error) {
  QMessageBox::critical(nullptr, QString::fromStdString(platform::ProgramTitle()),
                        QString::fromStdString(error.what()));
  return 1;
}

}  // namespace

// Under the sanitizer build: fontconfig keeps its configuration for the process's life and the
// X11 platform's D-Bus connection keeps its buffers; neither is ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", platform::ProgramTitle().c_str());
      return 0;
    }
  }
  engine::TFontConfigurationPreload fontConfiguration;
  QApplication application(argc, argv);
  engine::TQtFontListPreload fontList(fontConfiguration);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  platform::TFirstWindowExit::InstallIfAsked(arguments);
  foundation::TDesktopWebBrowser browser;
  int status = 0;
  try {
    shell::TProgramServices services(browser);
    services.Initialize();
    shell::TProgramStart start(std::move(arguments));
    fontConfiguration.Wait();
    start.Run();
    status = application.exec();
  } catch (const std::exception& error) {
    status = Fatal(error);
  }
  return status;
}
