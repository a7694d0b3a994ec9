#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/engine_init.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/ui/qt_text_clipboard.h"
#include "foundation/mail/easy_mailer.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/settings.h"
#include "foundation/ui/desktop_web_browser.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "platform/program_info.h"
#include "platform/timer.h"
#include "platform/ui/qt_dispatcher.h"
#include "platform/ui/qt_timer.h"
#include "shell/ui/program_start.h"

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
  // The start page's browser engine shares its contexts with the windows'.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  // Worker threads and model timers reach the Qt event loop through these two.
  platform::TQtDispatcher dispatcher;
  platform::TScopedDispatcher dispatcherInstalled(dispatcher);
  platform::TQtTimerFactory timers;
  platform::SetTimerFactory(&timers);
  engine::TQtTextClipboard clipboard;
  engine::SetTextClipboard(&clipboard);
  // Web links (registration page, distributor pages, a failed installer's address).
  foundation::TDesktopWebBrowser browser;
  foundation::TUtil::SetWebBrowser(&browser);

  int status = 0;
  try {
    engine::InitEngine();
    engine::StartResourceCacheThread();
    foundation::InitSettings();
    foundation::TDataModule1::GetInstance();
    foundation::TSkinDataLoader::LoadSkinData();
    shell::TProgramStart start(std::vector<std::string>(argv + 1, argv + argc));
    start.Run();
    status = application.exec();
  } catch (const std::exception& error) {
    status = Fatal(error);
  }
  foundation::TEasyMailer::Shutdown();
  engine::StopResourceCacheThread();
  foundation::TUtil::SetWebBrowser(nullptr);
  engine::SetTextClipboard(nullptr);
  platform::SetTimerFactory(nullptr);
  return status;
}
