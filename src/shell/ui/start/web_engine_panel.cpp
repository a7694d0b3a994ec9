/*
 * Wraps a web view obtained from the web module loader as the start page's panel, passing widget
 * requests and navigation on to that one view.
 */
#include "shell/ui/start/web_engine_panel.h"

#include <QWidget>

#include "platform/ui/web_module_loader.h"
#include "sources/ui/installation_certificates.h"
#include "sources/ui/web_engine_browser.h"

namespace shell {

TWebEnginePanel::TWebEnginePanel(QWidget* parent)
    : FView(platform::TWebModuleLoader::Get().NewWebView(parent)) {
  FView->Widget()->setObjectName(QStringLiteral("PWB"));
  // Done in the constructor, so it comes before any Navigate on this view.
  sources::TInstallationCertificates::Accept(*FView);
}

bool TWebEnginePanel::Available() { return sources::TWebEngineBrowser::Runs(); }

QWidget* TWebEnginePanel::Widget() { return FView->Widget(); }

void TWebEnginePanel::Navigate(const QString& url) { FView->Load(QUrl(url)); }

}  // namespace shell
