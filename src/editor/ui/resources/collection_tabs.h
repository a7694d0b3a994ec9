#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/facade/resource_browsers.h"
#include "sources/ui/embedded_browser.h"

class QWidget;

namespace sources {
class TFrameEntradaSingle;
class TFrmCollection;
}  // namespace sources

namespace editor {

// The collection frames of the tabs "Cliparts", "Marcos", "Formas" and "Máscaras": each fills
// its tab, lists its kind's collections of the installation folder and holds the kind's browser
// in its "contcollection" panel. A frame is made with its browser, once per window.
class TCollectionTabs {
 public:
  // The installation folder, picture extensions, drag class and load request page of a kind.
  struct TKind {
    TBrowserKind Browser;
    std::vector<std::string> Extensions;
    const char* DragObjectClass;
    size_t Page;  // cliparts, frames, masks, vector shapes
  };
  static const std::array<TKind, 4>& Kinds();
  static std::optional<TKind> KindOf(TBrowserKind browser);

  // The collection frames' web pages; tests stand in for the web view.
  sources::TEmbeddedBrowserFactory BrowserFactory = sources::WebEngineBrowserFactory();

  // The frame of the browser's kind in the tab; the panel its browser goes into. Without its
  // folder, or when its index cannot be read or made, the kind has no collections to list and
  // its browser goes into the tab itself.
  QWidget& Create(const TKind& kind, sources::TFrameEntradaSingle& browser, QWidget& tab);
  void SetDownloadPanelsVisible(bool visible);
  // Each frame shows its kind's page of the load request; an empty page shows none.
  void ShowWebPages(const std::array<std::string, 4>& pages);
  const std::vector<std::pair<size_t, sources::TFrmCollection*>>& Frames() const { return FFrames; }
  // Before the browsers go: the frames hold them.
  void DeleteFrames();

 private:
  std::vector<std::pair<size_t, sources::TFrmCollection*>> FFrames;
};

}  // namespace editor
