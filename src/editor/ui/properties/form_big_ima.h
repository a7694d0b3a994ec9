#pragma once

#include <QDialog>

namespace album {
class TBitmapShape;
}

namespace foundation {
class TFrameBarraSup;
}

class QPushButton;

namespace editor {

class TFrameBigImas;

// The retouch window "Editor de imágenes": the title bar, the retouch frame and "Aceptar" and
// "Cancelar". Made once and reused; each visit starts from the photo frame's stored areas, and
// only "Aceptar" writes them back. It records no undo step.
class TFormBigIma : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 771, kClientHeight = 541;

  // Made on the first call; forgotten when it is destroyed.
  static TFormBigIma& GetInstance();
  ~TFormBigIma() override;

  // The red-eye button's work: nothing for a page background without a file, nor while the
  // hourglass shows; else the frame loads under the hourglass, the window shows modally and the
  // frame repaints whatever the answer. False when nothing was shown.
  static bool Retouch(album::TBitmapShape& shape);

  void LoadShape(album::TBitmapShape& shape);
  // OK when the frame took the areas; the window stays open while a selection is.
  void btnOkClick();
  // Drops the open selection; the frame keeps its stored areas.
  void btnCancelClick();

  foundation::TFrameBarraSup* FrameBarraSup1;
  TFrameBigImas* FrameBigImas1;
  QPushButton *btnOk, *btnCancel;

 protected:
  // Centred on the screen.
  void showEvent(QShowEvent* event) override;

 private:
  TFormBigIma();

  static TFormBigIma* FInstance;
  album::TBitmapShape* FShape = nullptr;
};

}  // namespace editor
