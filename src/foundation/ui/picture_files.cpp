#include "foundation/ui/picture_files.h"

#include <QString>

#include "foundation/images/image_files.h"
#include "foundation/settings/app_folders.h"
#include "platform/bitmap32.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace foundation {

std::filesystem::path MaquetadorPicture(std::string_view name) {
  return (TAppFolders::ExecutableDir() / ".." / "recursos" / "maquetador" / name)
      .lexically_normal();
}

QPixmap LoadPicture(const std::filesystem::path& file) {
  QPixmap picture;
  picture.load(QString::fromStdString(file.string()));
  return picture;
}

// A window that shows the picture must open even when the file is damaged: the error is
// reported and the black fallback shown.
QPixmap LoadPictureOrBlack(const std::filesystem::path& file) {
  platform::TBitmap32 bitmap;
  try {
    LoadFileToBitmap(file, bitmap, false);
  } catch (const std::exception&) {
    platform::ReportCurrentException("LoadFileToBitmap");
    bitmap.SetSize(kFallbackSide, kFallbackSide);
    bitmap.Clear();
  }
  return QPixmap::fromImage(platform::Bitmap32AsQImage(bitmap).copy());
}

}  // namespace foundation
