/*
 * Declares a photo tile that holds its photo model by value and answers path, rotation and state
 * queries straight from it.
 */
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "editor/composition/tile_photo.h"

class QFrame;
class QLabel;
class QScrollArea;

namespace editor {

class TTilePhotoBox;

// A photo of the older wizard's picker: silver, green while selected.
class TButImaOld : public QWidget {
 public:
  static constexpr int kWidth = 140;
  static constexpr int kHeight = 100;

  TButImaOld(QScrollArea& box, const std::string& path);

  // Gives write access to the model; a selection changed this way does not recolour the frame,
  // while SetSelected does.
  TTilePhoto& Photo() { return FPhoto; }
  const std::string& Path() const { return FPhoto.Path; }
  int Rotation() const { return FPhoto.Rotation; }
  bool Selected() const { return FPhoto.Selected; }
  bool Unreadable() const { return FPhoto.Unreadable; }
  void SetSelected(bool value);

  // Called after a click has toggled the photo, not after SetSelected; may stay empty.
  std::function<void(TButImaOld&)> OnSelectionChanged;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ToggleSelected();
  void ShowState();

  TTilePhoto FPhoto;
  // A child of the tile, which Qt deletes along with it; the pointer does not own it.
  QFrame* FShape;
  TTilePhotoBox* FPhotoBox;
  QLabel* FName;
};

}  // namespace editor
