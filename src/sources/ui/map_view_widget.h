#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "sources/map/map_view.h"

class QWidget;

namespace sources {

// A map view that lives in a window: its widget, a first address to show and the end of each
// document's load.
class IMapViewWidget : public IMapView {
 public:
  virtual QWidget* Widget() = 0;
  virtual void Navigate(const QString& address) = 0;
  std::function<void()> OnDocumentComplete;
};

// Makes the map window's view; the program's is Qt WebEngine (web_engine_map_view.h).
using TMapViewFactory = std::function<std::unique_ptr<IMapViewWidget>(QWidget* parent)>;
TMapViewFactory WebEngineMapViewFactory();

}  // namespace sources
