/*
 * Reads a photo's thumbnail once and keeps it, either on demand through GetThumbnail or through
 * AdoptThumbnail, with a result that ReadThumbnail made without touching the tile.
 */
#include "editor/composition/tile_photo.h"

#include "foundation/images/image_files.h"

namespace editor {

const platform::TBitmap32& TTilePhoto::GetThumbnail() {
  if (!FThumbnail) AdoptThumbnail(ReadThumbnail(Path));
  return *FThumbnail;
}

TTilePhoto::TThumbnail TTilePhoto::ReadThumbnail(const std::string& path) {
  TThumbnail thumbnail;
  int width = 0, height = 0;
  thumbnail.Bitmap = foundation::LoadFileThumbnail32(path, width, height);
  if (width == 0 || height == 0 || thumbnail.Bitmap->Empty()) {
    thumbnail.Unreadable = true;
    thumbnail.Bitmap = std::make_unique<platform::TBitmap32>(kUnreadableSide, kUnreadableSide);
    thumbnail.Bitmap->Clear(platform::clWhite32);
  }
  return thumbnail;
}

void TTilePhoto::AdoptThumbnail(TThumbnail thumbnail) {
  // The first thumbnail stays, so a late result cannot invalidate references GetThumbnail has
  // returned.
  if (FThumbnail) return;
  FThumbnail = std::move(thumbnail.Bitmap);
  if (thumbnail.Unreadable) {
    Unreadable = true;
    // The tile may have been selected before its file was read.
    Selected = false;
  }
}

}  // namespace editor
