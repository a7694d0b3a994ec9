#include "editor/composition/tile_photo.h"

#include "foundation/images/image_files.h"

namespace editor {

const platform::TBitmap32& TTilePhoto::GetThumbnail() {
  if (FThumbnail) return *FThumbnail;
  int width = 0, height = 0;
  FThumbnail = foundation::LoadFileThumbnail32(Path, width, height);
  if (width == 0 || height == 0 || FThumbnail->Empty()) {
    Unreadable = true;
    Selected = false;
    FThumbnail = std::make_unique<platform::TBitmap32>(kUnreadableSide, kUnreadableSide);
    FThumbnail->Clear(platform::clWhite32);
  }
  return *FThumbnail;
}

}  // namespace editor
