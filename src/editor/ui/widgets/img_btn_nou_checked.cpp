/*
 * Adds a checked state to the picture button by choosing which picture the base class gets at rest
 * and under the pointer.
 */
#include "editor/ui/widgets/img_btn_nou_checked.h"

namespace editor {

timgBtnNouChecked::timgBtnNouChecked(QWidget* owner) : foundation::TImgBtnNou(owner) {}

void timgBtnNouChecked::Setchecked(bool value) {
  if (FLock) return;
  FChecked = value;
  ShowPicture(NormalPicture());
}

void timgBtnNouChecked::Setenabled(bool value) {
  const bool wasEnabled = enabled();
  foundation::TImgBtnNou::Setenabled(value);
  if (value && !wasEnabled && FChecked) ShowPicture(FPicCheked);
}

void timgBtnNouChecked::DoClick() {
  // The toggle has to come before the lock, which makes Setchecked return at once.
  Setchecked(!FChecked);
  struct TUnlock {
    bool& Lock;
    ~TUnlock() { Lock = false; }
  } unlock{FLock = true};
  foundation::TImgBtnNou::DoClick();
}

const QPixmap& timgBtnNouChecked::NormalPicture() const { return FChecked ? FPicCheked : Pic(); }

const QPixmap& timgBtnNouChecked::HoverPicture() const { return FChecked ? FPicCheked : picOver(); }

}  // namespace editor
