#pragma once

#include <memory>

#include "platform/ui/web_view.h"
#include "shell/ui/start/web_panel.h"

namespace shell {

// The distributor's page in a Qt WebEngine view (the web module's).
class TWebEnginePanel : public IWebPanel {
 public:
  // Raises what loading the web module raises.
  explicit TWebEnginePanel(QWidget* parent);

  // Whether the engine can run here (sources::TWebEngineBrowser::Runs).
  static bool Available();

  QWidget* Widget() override;
  void Navigate(const QString& url) override;

 private:
  std::unique_ptr<platform::IWebView> FView;
};

}  // namespace shell
