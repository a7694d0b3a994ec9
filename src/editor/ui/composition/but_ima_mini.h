#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

#include "editor/composition/chosen_photo.h"

class QLabel;
class QScrollArea;

namespace editor {

// A photo of the current wizard's list of chosen photos: the photo with its name and the star
// that marks it featured, painted by the tile itself. The photo belongs to the wizard's list and
// outlives the tile.
class TButImaMini : public QWidget {
 public:
  static constexpr int kWidth = 162;
  static constexpr int kHeight = 120;
  static constexpr QRect kPhotoBox{3, 3, kWidth - 26, kHeight - 20};

  // Placed at the box's next grid position and shown.
  TButImaMini(QScrollArea& box, TChosenPhoto& photo);

  static void SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                         const QPixmap& featured, const QPixmap& notFeatured);
  // The star at the bottom right corner.
  static QRect StarRect();

  TChosenPhoto& Photo() { return FPhoto; }
  bool Selected() const { return FPhoto.Selected; }
  void SetSelected(bool value);
  bool Featured() const { return FPhoto.Featured; }
  // Moves the tile to grid position index of its box (after sorting and removing).
  void PlaceAt(int index);
  // The 250-pixel thumbnail, loaded when missing; the layout pass saves it as a preview copy.
  const platform::TBitmap32& GetThumbnail() { return FPhoto.GetThumbnail(); }

  std::function<void(TButImaMini&)> OnSelectionChanged;
  std::function<void(TButImaMini&)> OnFeaturedChanged;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Click(QPoint at);

  QScrollArea& FBox;
  TChosenPhoto& FPhoto;
  QLabel* FName;
};

}  // namespace editor
