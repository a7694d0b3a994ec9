#pragma once

#include <memory>
#include <string>

#include "platform/bitmap32.h"

namespace editor {

// The photo a tile of the automatic composition shows: its file, its quarter turn, whether the
// tile is selected and the 250-pixel thumbnail, read when first asked for.
struct TTilePhoto {
  // What an unreadable photo keeps in place of its thumbnail.
  static constexpr int kUnreadableSide = 10;

  TTilePhoto() = default;
  TTilePhoto(std::string path, int rotation) : Path(std::move(path)), Rotation(rotation) {}
  virtual ~TTilePhoto() = default;
  TTilePhoto(const TTilePhoto&) = delete;
  TTilePhoto& operator=(const TTilePhoto&) = delete;

  std::string Path;
  // 0, 90, 180 or 270 degrees clockwise.
  int Rotation = 0;
  bool Selected = false;
  // The thumbnail had no size: the tile can never be selected.
  bool Unreadable = false;

  void SetSelected(bool value) { Selected = value && !Unreadable; }
  void ToggleSelected() { SetSelected(!Selected); }
  void TurnRight() { Rotation = TurnedRight(Rotation); }
  void TurnLeft() { Rotation = TurnedLeft(Rotation); }
  static int TurnedRight(int rotation) { return (rotation + 90) % 360; }
  static int TurnedLeft(int rotation) { return (rotation + 270) % 360; }

  // Loads the thumbnail when missing; an unreadable photo gives a white 10 x 10 bitmap.
  const platform::TBitmap32& GetThumbnail();
  bool HasThumbnail() const { return FThumbnail != nullptr; }

  // A thumbnail read away from its tile, on any thread; Unreadable as GetThumbnail would set it.
  struct TThumbnail {
    std::unique_ptr<platform::TBitmap32> Bitmap;
    bool Unreadable = false;
  };
  static TThumbnail ReadThumbnail(const std::string& path);
  // Takes a thumbnail read for this photo, unless it has one already.
  void AdoptThumbnail(TThumbnail thumbnail);

 private:
  std::unique_ptr<platform::TBitmap32> FThumbnail;
};

}  // namespace editor
