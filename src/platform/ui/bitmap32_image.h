#pragma once

#include <QImage>

#include "platform/bitmap32.h"

namespace platform {

// The bitmap's pixels seen as a QImage (Format_ARGB32: the same non-premultiplied 0xAARRGGBB
// words), without copying. The image is valid while the bitmap keeps its size and lives; the
// const form must not be painted on.
QImage Bitmap32AsQImage(TBitmap32& bitmap);
QImage Bitmap32AsQImage(const TBitmap32& bitmap);

}  // namespace platform
