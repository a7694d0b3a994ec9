/*
 * Wraps a bitmap's pixel memory in a QImage, with an empty bitmap giving a null image.
 */
#include "platform/ui/bitmap32_image.h"

namespace platform {

QImage Bitmap32AsQImage(TBitmap32& bitmap) {
  if (bitmap.Empty()) return QImage();
  // Rows follow each other without padding at 4 bytes a pixel: a width of 101 gives 404 bytes per
  // line.
  return QImage(reinterpret_cast<uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_ARGB32);
}

QImage Bitmap32AsQImage(const TBitmap32& bitmap) {
  if (bitmap.Empty()) return QImage();
  // The const-data constructor: QImage detaches (copies) before any write.
  return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_ARGB32);
}

}  // namespace platform
