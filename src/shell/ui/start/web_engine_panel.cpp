#include "shell/ui/start/web_engine_panel.h"

#include <QUrl>
#include <QWebEngineView>

#include "sources/ui/installation_certificates.h"
#include "sources/ui/web_engine_browser.h"

namespace shell {

TWebEnginePanel::TWebEnginePanel(QWidget* parent) : FView(new QWebEngineView(parent)) {
  FView->setObjectName(QStringLiteral("PWB"));
  sources::TInstallationCertificates::Accept(*FView->page());
}

bool TWebEnginePanel::Available() { return sources::TWebEngineBrowser::Runs(); }

QWidget* TWebEnginePanel::Widget() { return FView; }

void TWebEnginePanel::Navigate(const QString& url) { FView->load(QUrl(url)); }

}  // namespace shell
