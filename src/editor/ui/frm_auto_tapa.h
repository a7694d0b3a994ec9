#pragma once

#include <QFrame>
#include <functional>
#include <memory>
#include <string>

#include "editor/composition/cover_picker.h"

class QFileDialog;
class QLabel;

namespace foundation {
class TJvXPButton;
}

namespace editor {

// The picker of a cover photo frame: "Imagen n", "Seleccionar", the two rotate buttons and the
// preview (TCoverPicker holds the choice).
class Tfrmautotapa : public QFrame {
 public:
  // As designed; wider where the font needs more for the buttons' captions.
  static constexpr int kWidth = 278;
  static constexpr int kHeight = 136;
  static constexpr int kPreviewWidth = 148;
  static constexpr int kPreviewHeight = 127;

  Tfrmautotapa(QWidget* parent, album::TDocument& document);

  void Setup(album::TBitmapShape* frame, int index, const std::string& file, int rotation,
             std::unique_ptr<platform::TBitmap32> preview);
  TCoverPicker& Picker() { return FPicker; }
  const TCoverPicker& Picker() const { return FPicker; }

  // Runs after each choice and turn.
  std::function<void(Tfrmautotapa&)> OnChange;

  QLabel* LImagen;
  foundation::TJvXPButton* BSelect;
  foundation::TJvXPButton* BRotateR;
  foundation::TJvXPButton* BRotateL;
  QLabel* ImaPreview;
  QFileDialog* OpenDialog;

 private:
  void SelectClick();
  void ShowPicker();

  TCoverPicker FPicker;
};

}  // namespace editor
