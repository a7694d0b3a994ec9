#include "shell/ui/startup/program_services.h"

#include "album/album_init.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/ui/qt_text_clipboard.h"
#include "foundation/mail/easy_mailer.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/settings.h"
#include "foundation/ui/error_display.h"
#include "foundation/ui/qt_translations.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "platform/timer.h"
#include "platform/ui/qt_dispatcher.h"
#include "platform/ui/qt_timer.h"

namespace shell {

struct TProgramServices::TInstalled {
  // What a window's command fails with is shown to the user.
  foundation::TErrorDisplay ErrorDisplay;
  platform::TQtDispatcher Dispatcher;
  platform::TScopedDispatcher DispatcherInstalled{Dispatcher};
  platform::TQtTimerFactory Timers;
  engine::TQtTextClipboard Clipboard;
};

TProgramServices::TProgramServices(foundation::IWebBrowser& browser)
    : FInstalled(std::make_unique<TInstalled>()) {
  // Worker threads and model timers reach the Qt event loop through these two.
  platform::SetTimerFactory(&FInstalled->Timers);
  engine::SetTextClipboard(&FInstalled->Clipboard);
  // Web links (registration page, distributor pages, a failed installer's address).
  foundation::TUtil::SetWebBrowser(&browser);
}

TProgramServices::~TProgramServices() {
  foundation::TEasyMailer::Shutdown();
  engine::StopResourceCacheThread();
  foundation::TUtil::SetWebBrowser(nullptr);
  engine::SetTextClipboard(nullptr);
  platform::SetTimerFactory(nullptr);
}

void TProgramServices::Initialize() {
  // The album's own shapes and effects, which its undo and copies make again by class name.
  album::InitAlbum();
  engine::StartResourceCacheThread();
  foundation::InitSettings();
  std::string language = "es";
  foundation::TDataModule1::GetInstance().GetLangCode(language);
  foundation::TQtTranslations::Follow(language);
  foundation::TSkinDataLoader::LoadSkinData();
}

}  // namespace shell
