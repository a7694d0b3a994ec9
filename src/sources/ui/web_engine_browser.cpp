#include "sources/ui/web_engine_browser.h"

#include "sources/ui/installation_certificates.h"

#include <QGuiApplication>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

namespace sources {

TWebEngineBrowser::TWebEngineBrowser(QWidget* parent) : FView(new QWebEngineView(parent)) {
  FView->setObjectName(QStringLiteral("WebBrowser"));
  TInstallationCertificates::Accept(*FView->page());
  QObject::connect(FView->page()->profile(), &QWebEngineProfile::downloadRequested, FView,
                   [this](QWebEngineDownloadRequest* request) {
                     const QString address = request->url().toString();
                     request->cancel();
                     if (OnFileDownload) OnFileDownload(address);
                   });
  QObject::connect(FView, &QWebEngineView::loadFinished, FView, [this](bool ok) {
    if (!ok && OnNavigationError) OnNavigationError();
    if (ok && OnDocumentComplete) OnDocumentComplete();
  });
}

bool TWebEngineBrowser::Runs() {
  return geteuid() != 0 && QGuiApplication::platformName() != QLatin1String("offscreen");
}

TWebEngineBrowser::~TWebEngineBrowser() { delete FView; }

QWidget* TWebEngineBrowser::Widget() { return FView; }

void TWebEngineBrowser::Navigate(const QString& address) { FView->setUrl(QUrl(address)); }

TEmbeddedBrowserFactory WebEngineBrowserFactory() {
  return [](QWidget* parent) -> std::unique_ptr<IEmbeddedBrowser> {
    if (!TWebEngineBrowser::Runs()) return nullptr;
    return std::make_unique<TWebEngineBrowser>(parent);
  };
}

}  // namespace sources
