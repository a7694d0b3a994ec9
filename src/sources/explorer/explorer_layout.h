#pragma once

#include "platform/geometry.h"

namespace sources {

// Where the explorer's controls sit in one of its four layouts: the panel beside the browser
// (0, 2) or above it (1, 3); layouts 0 and 1 reset the zoom to 1, 2 and 3 keep it. Every
// control lies inside the panel.
struct TExplorerLayout {
  bool Above = false;
  bool ResetsZoom = false;
  platform::TPoint PanelSize;
  platform::TRect FolderButton;  // "Buscar mis imágenes"
  platform::TRect Path;
  platform::TPoint ShowNames;
  platform::TRect SortLabel;
  platform::TRect SortCombo;
  platform::TRect ZoomIn;
  platform::TRect ZoomOut;

  // The table of layouts; a value outside 0..3 is taken as 0.
  static TExplorerLayout Of(int layout);
};

}  // namespace sources
