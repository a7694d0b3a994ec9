#include "sources/ui/web_engine_browser.h"

#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace sources {

TWebEngineBrowser::TWebEngineBrowser(QWidget* parent) : FView(new QWebEngineView(parent)) {
  FView->setObjectName(QStringLiteral("WebBrowser"));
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

TWebEngineBrowser::~TWebEngineBrowser() { delete FView; }

QWidget* TWebEngineBrowser::Widget() { return FView; }

void TWebEngineBrowser::Navigate(const QString& address) { FView->setUrl(QUrl(address)); }

TEmbeddedBrowserFactory WebEngineBrowserFactory() {
  return [](QWidget* parent) { return std::make_unique<TWebEngineBrowser>(parent); };
}

}  // namespace sources
