#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace editor {

struct TTilePhoto;

// Paints a tile's photo box (TPhotoBoxPainter) where the tile draws it: the tiles paint their
// artwork, icons and photo themselves, as windowless parts of one widget.
class TTilePainter {
 public:
  static void PaintPhotoBox(QPainter& painter, const QRect& box, TTilePhoto& photo, QColor fill);
};

}  // namespace editor
