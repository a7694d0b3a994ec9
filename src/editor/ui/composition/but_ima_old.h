/*
 * Declares the older picker's tile, a widget that keeps a photo's path, rotation and selection in
 * one TTilePhoto and passes them on through its accessors.
 */
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "editor/composition/tile_photo.h"

class QLabel;
class QScrollArea;

namespace editor {

// A photo of the older wizard's picker: silver, green while selected, painted by the tile.
class TButImaOld : public QWidget {
 public:
  static constexpr int kWidth = 140;
  static constexpr int kHeight = 100;
  // 130 x 80 pixels; the strip from y = 83 down is left for the name.
  static constexpr QRect kPhotoBox{5, 3, kWidth - 10, kHeight - 20};

  TButImaOld(QScrollArea& box, const std::string& path);

  TTilePhoto& Photo() { return FPhoto; }
  const std::string& Path() const { return FPhoto.Path; }
  int Rotation() const { return FPhoto.Rotation; }
  bool Selected() const { return FPhoto.Selected; }
  bool Unreadable() const { return FPhoto.Unreadable; }
  void SetSelected(bool value);

  // Runs after a click has toggled the photo, not after SetSelected; it may stay empty.
  std::function<void(TButImaOld&)> OnSelectionChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TTilePhoto FPhoto;
  QLabel* FName;
};

}  // namespace editor
