#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>

#include "editor/composition/tile_photo.h"

class QLabel;
class QScrollArea;

namespace editor {

class TTilePhotoBox;
class TTilePicture;

// A photo of the current wizard's picker: the photo with its name, rotate-left, rotate-right and
// magnifier icons on the right; a click on the tile or its photo toggles the selection.
class TButIma : public QWidget {
 public:
  static constexpr int kWidth = 162;
  static constexpr int kHeight = 120;

  // Placed at the box's next grid position and shown.
  TButIma(QScrollArea& box, const std::string& path);

  // The class-wide artwork the wizard hands over when it starts.
  static void SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                         const QPixmap& rotateLeft, const QPixmap& rotateRight,
                         const QPixmap& magnifier);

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
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ToggleSelected();
  void Turn(bool right);
  void ShowState();

  TTilePhoto FPhoto;
  TTilePicture* FBackground;
  TTilePhotoBox* FPhotoBox;
  TTilePicture* FRotateLeft;
  TTilePicture* FRotateRight;
  TTilePicture* FMagnifier;
  QLabel* FName;
};

}  // namespace editor
