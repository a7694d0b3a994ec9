#pragma once

#include <QMetaObject>
#include <QPointer>
#include <vector>

#include "platform/ui/web_view.h"

class QWebEngineView;

namespace platform {

// The web view over Qt WebEngine.
class TWebEngineView : public IWebView {
 public:
  explicit TWebEngineView(QWidget* parent);
  ~TWebEngineView() override;
  TWebEngineView(const TWebEngineView&) = delete;
  TWebEngineView& operator=(const TWebEngineView&) = delete;

  QWidget* Widget() override;
  void Load(const QUrl& address) override;
  void SetHtml(const QString& html, const QUrl& base) override;
  void RunJavaScript(const QString& code) override;

 private:
  // The widget may go before this object, with its parent.
  QPointer<QWebEngineView> FView;
  // The engine's signals reach this object only while it lives.
  std::vector<QMetaObject::Connection> FConnections;
};

}  // namespace platform
