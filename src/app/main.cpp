#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/main_window.h"
#include "engine/engine_init.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/ui/qt_text_clipboard.h"
#include "foundation/mail/easy_mailer.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/settings.h"
#include "foundation/ui/skin_data_loader.h"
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
  engine::TQtTextClipboard clipboard;
  engine::SetTextClipboard(&clipboard);

  try {
    engine::InitEngine();
    engine::StartResourceCacheThread();
    foundation::InitSettings();
    foundation::TDataModule1::GetInstance();
    foundation::TSkinDataLoader::LoadSkinData();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QString::fromStdString(platform::ProgramTitle()),
                          QString::fromStdString(error.what()));
    return 1;
  }

  app::MainWindow window;
  window.show();
  const int status = application.exec();
  foundation::TEasyMailer::Shutdown();
  engine::StopResourceCacheThread();
  engine::SetTextClipboard(nullptr);
  platform::SetTimerFactory(nullptr);
  return status;
}
