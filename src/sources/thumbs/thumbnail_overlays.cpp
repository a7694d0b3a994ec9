/*
 * Keeps the two shared pictures in function-local statics, so they exist, empty, from the first
 * request on. Loading fills them in place, and references handed out earlier then show the new
 * pixels.
 */
#include "sources/thumbs/thumbnail_overlays.h"

#include <stdexcept>

#include "engine/raster/png_helpers.h"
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
  engine::LoadPngFileToBitmap32(picture, file, false);
  // Checked before the target is touched, so a failed read leaves the earlier picture in place.
  if (picture.Empty()) throw std::runtime_error("No se puede leer " + file.string());
  target.Assign(picture);
  target.SetDrawMode(platform::dmBlend);
}

}  // namespace

const platform::TBitmap32& TThumbnailOverlays::UseBadge() { return Badge(); }
const platform::TBitmap32& TThumbnailOverlays::DeleteIcon() { return Trash(); }

void TThumbnailOverlays::Load(const std::filesystem::path& resourcesFolder) {
  ReadPng(resourcesFolder / "select_led.png", Badge());
  // Runs second: when it raises, the badge has already been replaced.
  ReadPng(resourcesFolder / "trash.png", Trash());
}

void LoadThumbnailOverlays() {
  TThumbnailOverlays::Load(foundation::TAppFolders::ExecutableDir() / ".." / "recursos");
}

}  // namespace sources
