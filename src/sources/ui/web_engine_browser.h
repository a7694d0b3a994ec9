#pragma once

#include "sources/ui/embedded_browser.h"

class QWebEngineView;

namespace sources {

// The embedded browser over Qt WebEngine: a download request is cancelled and its address
// handed to the window.
class TWebEngineBrowser : public IEmbeddedBrowser {
 public:
  explicit TWebEngineBrowser(QWidget* parent);

  // Whether the engine can run here: it needs a window system, and it refuses to start for
  // root with its sandbox, which stays on (it ends the process instead).
  static bool Runs();
  ~TWebEngineBrowser() override;
  QWidget* Widget() override;
  void Navigate(const QString& address) override;

 private:
  QWebEngineView* FView;
};

}  // namespace sources
