/*
 * Renders a photo box into an off-screen bitmap of the box's size and copies that to the box's
 * place with the tile's own painter.
 */
#include "editor/ui/composition/tile_painter.h"

#include <QPainter>

#include "editor/composition/photo_box_painter.h"
#include "platform/ui/bitmap32_image.h"

namespace editor {

void TTilePainter::PaintPhotoBox(QPainter& painter, const QRect& box, TTilePhoto& photo,
                                 QColor fill) {
  platform::TBitmap32 bitmap(box.width(), box.height());
  // The fill is passed with alpha FF, so a half-transparent red arrives as FFFF0000.
  TPhotoBoxPainter::Paint(photo, bitmap, 0xFF000000u | fill.rgb());
  painter.drawImage(box.topLeft(), platform::Bitmap32AsQImage(std::as_const(bitmap)));
}

}  // namespace editor
