#pragma once

#include <memory>

#include "platform/ui/web_view.h"
#include "sources/ui/map_view_widget.h"

namespace sources {

// The map view over Qt WebEngine (the web module's view): the page is set as HTML, scripts run
// in its main frame and the picture is the widget's own rendering.
class TWebEngineMapView : public IMapViewWidget {
 public:
  // Raises what loading the web module raises.
  explicit TWebEngineMapView(QWidget* parent);

  QWidget* Widget() override;
  void Navigate(const QString& address) override;
  void WriteHtml(const std::string& html, const std::string& baseAddress) override;
  void RunJavaScript(const std::string& code) override;
  bool Grab(platform::TBitmap32& picture) override;

 private:
  std::unique_ptr<platform::IWebView> FView;
  bool FHasDocument = false;
};

}  // namespace sources
