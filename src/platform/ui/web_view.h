#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

// A page of the browser engine in a widget, made by the web module (web_module.h). The widget
// belongs to the parent it was made with; without one, to the caller.
class IWebView {
 public:
  virtual ~IWebView() = default;
  virtual QWidget* Widget() = 0;
  virtual void Load(const QUrl& address) = 0;
  // Replaces the document with the page; relative addresses start at base.
  virtual void SetHtml(const QString& html, const QUrl& base) = 0;
  // Runs the script in the page's main frame.
  virtual void RunJavaScript(const QString& code) = 0;

  std::function<void(bool ok)> OnLoadFinished;
  // A download that a page of the engine's profile asked for: when set, the download is
  // cancelled and its address handed here; when unset, the engine drops it.
  std::function<void(const QUrl& address)> OnDownloadRequested;
  // Whether a load goes on past a certificate error with that chain (each certificate in DER,
  // the server's own first); refused when unset.
  std::function<bool(const QList<QByteArray>& chain)> AcceptCertificate;
};

}  // namespace platform
