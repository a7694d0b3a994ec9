#pragma once

#include <QWidget>
#include <memory>

#include "editor/composition/chosen_photo.h"

class QScrollArea;

namespace editor {

// A chosen photo of the older wizard, body or cover: its thumbnail scaled once to a 90 x 60
// preview, drawn turned by its rotation. The photo belongs to the wizard's list.
class TButImaMiniOld : public QWidget {
 public:
  static constexpr int kWidth = 115;
  static constexpr int kHeight = 80;
  static constexpr int kPreviewWidth = 90;
  static constexpr int kPreviewHeight = 60;

  TButImaMiniOld(QScrollArea& box, TChosenPhoto& photo);

  TChosenPhoto& Photo() { return FPhoto; }
  // The 90 x 60 preview (white 10 x 10 for an unreadable photo); the layout preview saves it.
  const platform::TBitmap32& Preview() const { return *FPreview; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TChosenPhoto& FPhoto;
  std::unique_ptr<platform::TBitmap32> FPreview;
};

}  // namespace editor
