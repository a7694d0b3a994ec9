#pragma once

#include "sources/ui/map_view_widget.h"

class QWebEngineView;

namespace sources {

// The map view over Qt WebEngine: the page is set as HTML, scripts run in its main frame and
// the picture is the widget's own rendering.
class TWebEngineMapView : public IMapViewWidget {
 public:
  explicit TWebEngineMapView(QWidget* parent);
  ~TWebEngineMapView() override;

  QWidget* Widget() override;
  void Navigate(const QString& address) override;
  void WriteHtml(const std::string& html, const std::string& baseAddress) override;
  void RunJavaScript(const std::string& code) override;
  bool Grab(platform::TBitmap32& picture) override;

 private:
  QWebEngineView* FView;
  bool FHasDocument = false;
};

}  // namespace sources
