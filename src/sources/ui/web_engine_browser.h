#pragma once

#include "sources/ui/embedded_browser.h"

class QWebEngineView;

namespace sources {

// The embedded browser over Qt WebEngine: a download request is cancelled and its address
// handed to the window.
class TWebEngineBrowser : public IEmbeddedBrowser {
 public:
  explicit TWebEngineBrowser(QWidget* parent);
  ~TWebEngineBrowser() override;
  QWidget* Widget() override;
  void Navigate(const QString& address) override;

 private:
  QWebEngineView* FView;
};

}  // namespace sources
