#pragma once

#include <QWidget>
#include <vector>

#include "sources/thumbs/thumbnail_decode_queue.h"

namespace sources {

class TButImaSelCarpeta;
class TFrmSelectCarpeta;

// The folder picker's tiles, each drawn where the picker places it: a silver tile, its
// picture's box and the file name under it. A tile shows framed and named at once; the pictures
// of the tiles on screen, then of the screen below, are decoded on the worker pool and each tile
// is painted again when its picture arrives.
class TSelCarpetaTiles : public QWidget {
  Q_OBJECT

 public:
  TSelCarpetaTiles(TFrmSelectCarpeta& picker, QWidget* parent);
  // The tiles changed: the widget takes the height of their rows.
  void Relayout(int boxWidth);
  // The tile's picture has come.
  void RepaintTile(size_t index);
  // The tiles that show in the scroll box, in their order.
  std::vector<TButImaSelCarpeta*> TilesOnScreen() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TileRect(size_t index) const;
  // Those on screen, then those of the screen below.
  std::vector<TButImaSelCarpeta*> TilesToDecode() const;
  void PaintTile(class QPainter& painter, TButImaSelCarpeta& tile, const QRect& at,
                 bool decodeHere);

  TFrmSelectCarpeta& FPicker;
  TThumbnailDecodeQueue FDecodes;
};

}  // namespace sources
