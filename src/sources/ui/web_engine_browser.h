#pragma once

#include <memory>

#include "platform/ui/web_view.h"
#include "sources/ui/embedded_browser.h"

namespace sources {

// The embedded browser over Qt WebEngine (the web module's view): a download request is
// cancelled and its address handed to the window.
class TWebEngineBrowser : public IEmbeddedBrowser {
 public:
  // Raises what loading the web module raises.
  explicit TWebEngineBrowser(QWidget* parent);

  // Whether the engine can run here: it needs a window system, and it refuses to start for
  // root with its sandbox, which stays on (it ends the process instead).
  static bool Runs();
  ~TWebEngineBrowser() override;
  QWidget* Widget() override;
  void Navigate(const QString& address) override;

 private:
  std::unique_ptr<platform::IWebView> FView;
};

}  // namespace sources
