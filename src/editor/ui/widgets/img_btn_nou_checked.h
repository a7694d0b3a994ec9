#pragma once

#include "foundation/ui/img_btn_nou.h"

namespace editor {

// A picture button that stays pressed: each click toggles `checked`, and a checked button shows
// PicCheked at rest and under the pointer. OnClick comes after the toggle; a handler that sets
// `checked` during it changes nothing.
class timgBtnNouChecked : public foundation::TImgBtnNou {
  Q_OBJECT

 public:
  explicit timgBtnNouChecked(QWidget* owner = nullptr);

  bool checked() const { return FChecked; }
  void Setchecked(bool value);
  const QPixmap& PicCheked() const { return FPicCheked; }
  void SetPicCheked(const QPixmap& picture) { FPicCheked = picture; }

  void Setenabled(bool value) override;
  void DoClick() override;

 protected:
  const QPixmap& NormalPicture() const override;
  const QPixmap& HoverPicture() const override;

 private:
  QPixmap FPicCheked;
  bool FChecked = false;
  bool FLock = false;
};

}  // namespace editor
