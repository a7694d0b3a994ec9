/*
 * Wraps a Qt WebEngine widget, passing page commands to it and its signals back to optional
 * handlers. The constructor makes the connections and the destructor cuts them. Commands go
 * straight to the widget, so it must still exist when they are called.
 */
#include "platform/module/web_engine_view.h"

#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace platform {
namespace {

QList<QByteArray> DerChain(const QList<QSslCertificate>& chain) {
  QList<QByteArray> der;
  for (const QSslCertificate& certificate : chain) der.append(certificate.toDer());
  return der;
}

}  // namespace

TWebEngineView::TWebEngineView(QWidget* parent) : FView(new QWebEngineView(parent)) {
  QWebEnginePage* page = FView->page();
  FConnections.push_back(QObject::connect(FView, &QWebEngineView::loadFinished, [this](bool ok) {
    if (OnLoadFinished) OnLoadFinished(ok);
  }));
  FConnections.push_back(QObject::connect(page->profile(), &QWebEngineProfile::downloadRequested,
                                          [this](QWebEngineDownloadRequest* request) {
                                            // With no handler the request is left unaccepted, and
                                            // Qt WebEngine then drops it.
                                            if (!OnDownloadRequested) return;
                                            // Copied out first, so that the handler can run after
                                            // the cancel without needing the request.
                                            const QUrl address = request->url();
                                            request->cancel();
                                            OnDownloadRequested(address);
                                          }));
  FConnections.push_back(QObject::connect(
      page, &QWebEnginePage::certificateError, [this](QWebEngineCertificateError error) {
        // Without a handler, or when it returns false, the certificate is rejected.
        if (AcceptCertificate && AcceptCertificate(DerChain(error.certificateChain())))
          error.acceptCertificate();
        else
          error.rejectCertificate();
      }));
}

TWebEngineView::~TWebEngineView() {
  // The lambdas hold a bare this, and the widget may outlive this object under its parent, so a
  // later signal would reach freed memory.
  for (const QMetaObject::Connection& connection : FConnections) QObject::disconnect(connection);
}

QWidget* TWebEngineView::Widget() { return FView; }

void TWebEngineView::Load(const QUrl& address) { FView->load(address); }

void TWebEngineView::SetHtml(const QString& html, const QUrl& base) { FView->setHtml(html, base); }

void TWebEngineView::RunJavaScript(const QString& code) { FView->page()->runJavaScript(code); }

}  // namespace platform
