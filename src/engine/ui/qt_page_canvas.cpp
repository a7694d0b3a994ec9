/*
 * Draws a bitmap band, stretched to its destination, through the caller's painter and then puts
 * the painter's state back.
 */
#include "engine/ui/qt_page_canvas.h"

#include <QImage>
#include <QPainter>

namespace engine {

void TQtPageCanvas::StretchBand(const platform::TBitmap32& band, const platform::TRect& dest) {
  if (band.Empty()) return;
  // TColor32 is 0xAARRGGBB in native order, which is what Format_ARGB32 holds.
  const QImage image(reinterpret_cast<const uchar*>(band.Bits()), band.Width(), band.Height(),
                     band.Width() * 4, QImage::Format_ARGB32);
  FPainter.save();
  // Source mode replaces the pixels below, alpha included, instead of blending the band over them.
  FPainter.setCompositionMode(QPainter::CompositionMode_Source);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  FPainter.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), image);
  FPainter.restore();
}

}  // namespace engine
