#pragma once

#include "shell/ui/start/web_panel.h"

class QWebEngineView;

namespace shell {

// The distributor's page in a Qt WebEngine view.
class TWebEnginePanel : public IWebPanel {
 public:
  explicit TWebEnginePanel(QWidget* parent);

  // Whether the engine can run here (sources::TWebEngineBrowser::Runs).
  static bool Available();

  QWidget* Widget() override;
  void Navigate(const QString& url) override;

 private:
  QWebEngineView* FView;
};

}  // namespace shell
