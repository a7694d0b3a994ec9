/*
 * Adapts the web module's view to IEmbeddedBrowser by translating its callbacks into the
 * interface's events. The factory checks Runs() before it constructs anything, so where the engine
 * cannot run the web module is not loaded from here and the caller gets nullptr.
 */
#include "sources/ui/web_engine_browser.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/ui/web_module_loader.h"
#include "sources/ui/installation_certificates.h"

#include <unistd.h>

namespace sources {

TWebEngineBrowser::TWebEngineBrowser(QWidget* parent)
    : FView(platform::TWebModuleLoader::Get().NewWebView(parent)) {
  FView->Widget()->setObjectName(QStringLiteral("WebBrowser"));
  TInstallationCertificates::Accept(*FView);
  FView->OnDownloadRequested = [this](const QUrl& address) {
    if (OnFileDownload) OnFileDownload(address.toString());
  };
  // A finished load raises exactly one of the two events, if it has a handler.
  FView->OnLoadFinished = [this](bool ok) {
    if (!ok && OnNavigationError) OnNavigationError();
    if (ok && OnDocumentComplete) OnDocumentComplete();
  };
}

bool TWebEngineBrowser::Runs() {
  return geteuid() != 0 && QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The destructor's body runs before the members are destroyed, so FView is still there to give its
// widget.
TWebEngineBrowser::~TWebEngineBrowser() { delete FView->Widget(); }

QWidget* TWebEngineBrowser::Widget() { return FView->Widget(); }

void TWebEngineBrowser::Navigate(const QString& address) { FView->Load(QUrl(address)); }

TEmbeddedBrowserFactory WebEngineBrowserFactory() {
  return [](QWidget* parent) -> std::unique_ptr<IEmbeddedBrowser> {
    if (!TWebEngineBrowser::Runs()) return nullptr;
    return std::make_unique<TWebEngineBrowser>(parent);
  };
}

}  // namespace sources
