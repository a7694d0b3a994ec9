#pragma once

#include <cstdint>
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

// The items of "Guias", in menu order.
enum class TGuides { None, Grid, Pattern };

class TViewCommands {
 public:
  static constexpr float kStepAngle = 5;

  // The menu or button text of the command ("Aumentar zoom", "Ancho página", ...).
  static std::string Caption(TViewCommand command);
  static void Execute(TViewCommand command, album::TDocument& document, float screenDpi);
  static float RealSizeScale(float screenDpi) { return screenDpi / 25.4f; }
  // "Ninguna", "Rejilla" and "Cuadrícula" show no guides, lines or the pattern over the page.
  static void ApplyGuides(album::TDocument& document, TGuides guides);
  // "Ajustar a guía" and "Rotación en pasos" by their check marks, each on its own.
  static void ApplyMovement(album::TDocument& document, bool snapToGuide, bool stepRotation);
  // "Numeración de página" as one undo step: position 0 none, 3 bottom centre on every page,
  // each page marked modified so that its thumbnail is drawn again.
  static constexpr uint8_t kNoPageNumbers = 0, kPageNumbersBottom = 3;
  static void ApplyPageNumbers(album::TDocument& document, uint8_t position);

 private:
  static void RefreshCurrentPage(album::TDocument& document);
};

}  // namespace editor
