#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>

#include "editor/composition/tile_photo.h"

class QLabel;
class QScrollArea;

namespace editor {

// A photo of the current wizard's picker: the photo with its name, rotate-left, rotate-right and
// magnifier icons on the right; a click elsewhere on the tile toggles the selection. The
// artwork, the photo box and the icons are painted by the tile itself.
class TButIma : public QWidget {
 public:
  static constexpr int kWidth = 162;
  static constexpr int kHeight = 120;
  static constexpr QRect kPhotoBox{5, 3, kWidth - 32, kHeight - 24};
  enum TIcon { icRotateLeft, icRotateRight, icMagnifier };

  // Placed at the box's next grid position and shown.
  TButIma(QScrollArea& box, const std::string& path);

  // The class-wide artwork the wizard hands over when it starts.
  static void SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                         const QPixmap& rotateLeft, const QPixmap& rotateRight,
                         const QPixmap& magnifier);
  // Where an icon sits: the right-hand column, at top 10, 35 and 60.
  static QRect IconRect(TIcon icon);

  TTilePhoto& Photo() { return FPhoto; }
  const std::string& Path() const { return FPhoto.Path; }
  int Rotation() const { return FPhoto.Rotation; }
  bool Selected() const { return FPhoto.Selected; }
  bool Unreadable() const { return FPhoto.Unreadable; }
  // Never selects an unreadable photo.
  void SetSelected(bool value);

  std::function<void(TButIma&)> OnSelectionChanged;
  std::function<void(TButIma&)> OnEnlarge;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Click(QPoint at);

  TTilePhoto FPhoto;
  QLabel* FName;
};

}  // namespace editor
