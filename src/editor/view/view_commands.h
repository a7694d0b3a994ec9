#pragma once

#include <string>

namespace album {
class TDocument;
}

namespace editor {

// The zoom and page commands of the editor's "Ver" menu, zoom buttons and navigation bar, each
// acting on the album. "Ancho página" is the album's actual size (100 %); "Tamaño real" puts one
// millimetre of the page on one millimetre of the screen.
enum class TViewCommand {
  ZoomIn,
  ZoomOut,
  PageWidth,
  WholePage,
  RealSize,
  FirstPage,
  PreviousPage,
  NextPage,
  LastPage,
};

class TViewCommands {
 public:
  // The menu or button text of the command ("Aumentar zoom", "Ancho página", ...).
  static std::string Caption(TViewCommand command);
  static void Execute(TViewCommand command, album::TDocument& document, float screenDpi);
  static float RealSizeScale(float screenDpi) { return screenDpi / 25.4f; }
};

}  // namespace editor
