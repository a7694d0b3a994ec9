#include "sources/thumbs/thumbnail_overlays.h"

#include "engine/raster/dtp_png_format.h"
#include "foundation/settings/app_folders.h"

namespace sources {

namespace {

platform::TBitmap32& Badge() {
  static platform::TBitmap32 badge;
  return badge;
}

platform::TBitmap32& Trash() {
  static platform::TBitmap32 trash;
  return trash;
}

void ReadPng(const std::filesystem::path& file, platform::TBitmap32& target) {
  platform::TBitmap32 picture;
  engine::TdtpPngFormat().LoadFromFile(file, picture, 0, {0, 0});
  picture.SetDrawMode(platform::dmBlend);
  target.Assign(picture);
  target.SetDrawMode(platform::dmBlend);
}

}  // namespace

const platform::TBitmap32& TThumbnailOverlays::UseBadge() { return Badge(); }
const platform::TBitmap32& TThumbnailOverlays::DeleteIcon() { return Trash(); }

void TThumbnailOverlays::Load(const std::filesystem::path& resourcesFolder) {
  ReadPng(resourcesFolder / "select_led.png", Badge());
  ReadPng(resourcesFolder / "trash.png", Trash());
}

void LoadThumbnailOverlays() {
  TThumbnailOverlays::Load(foundation::TAppFolders::ExecutableDir() / ".." / "recursos");
}

}  // namespace sources
