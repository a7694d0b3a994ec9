/*
 * Draws the picker's tiles as one tall widget inside a scroll area and asks for pictures only as
 * they are needed. The picker owns the tiles and computes their places from the width given to
 * Relayout, so that has to run before the rectangles are right. Painting draws what is already
 * decoded and then requests the tiles in view and those just below. A finished picture comes back
 * through RepaintTile, which paints that tile again.
 */
#include "sources/ui/sel_carpeta_tiles.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/main_thread.h"
#include "platform/unhandled.h"
#include "sources/picker/frm_select_carpeta.h"

namespace sources {

namespace {

// The caption: "Tahoma" twelve pixels high.
QFont TileFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  return font;
}

// Wraps the bitmap's memory without copying it, as rows of 4 bytes a pixel with no gaps between
// them. The image is valid only while the bitmap lives, so use it at once, as PaintTile does.
QImage ImageOf(const platform::TBitmap32& bitmap) {
  return QImage(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, QImage::Format_ARGB32);
}

}  // namespace

TSelCarpetaTiles::TSelCarpetaTiles(TFrmSelectCarpeta& picker, QWidget* parent)
    : QWidget(parent), FPicker(picker) {
  setObjectName(QStringLiteral("SBImasTiles"));
  setFont(TileFont());
}

// The width goes to the picker first because the placements below depend on it. The last tile
// gives the height: if it starts at 200, the widget is 200 + kHeight + 3 high. Without tiles only
// the 3 remain.
void TSelCarpetaTiles::Relayout(int boxWidth) {
  FPicker.SetTileBoxWidth(boxWidth);
  const size_t count = FPicker.Tiles().size();
  const int height =
      count == 0 ? 0 : FPicker.TilePlacement(count - 1, 0, false).Y + TButImaSelCarpeta::kHeight;
  resize(boxWidth, height + 3);
  update();
}

// An index past the current tiles is ignored, since the list may have changed by the time a
// picture arrives.
void TSelCarpetaTiles::RepaintTile(size_t index) {
  if (index < FPicker.Tiles().size()) update(TileRect(index));
}

// In the widget's own coordinates; scrolling moves the whole widget, so the rectangles stay the
// same.
QRect TSelCarpetaTiles::TileRect(size_t index) const {
  const platform::TPoint at = FPicker.TilePlacement(index, 0, false);
  return QRect(at.X, at.Y, TButImaSelCarpeta::kWidth, TButImaSelCarpeta::kHeight);
}

std::vector<TButImaSelCarpeta*> TSelCarpetaTiles::TilesOnScreen() const {
  const QRect shown = visibleRegion().boundingRect();
  std::vector<TButImaSelCarpeta*> tiles;
  for (size_t i = 0; i < FPicker.Tiles().size(); ++i)
    if (TileRect(i).intersects(shown)) tiles.push_back(FPicker.Tiles()[i].get());
  return tiles;
}

// Visible tiles come before those of the next screenful, so what the user sees is asked for first.
// With rows 0 to 399 shown, a tile starting at 450 goes into the second group and one at 900 is
// left out. A tile cut by the lower edge counts as visible and is listed once.
std::vector<TButImaSelCarpeta*> TSelCarpetaTiles::TilesToDecode() const {
  const QRect shown = visibleRegion().boundingRect();
  const QRect below = shown.translated(0, shown.height());
  std::vector<TButImaSelCarpeta*> onScreen;
  std::vector<TButImaSelCarpeta*> next;
  for (size_t i = 0; i < FPicker.Tiles().size(); ++i) {
    const QRect at = TileRect(i);
    if (at.intersects(shown))
      onScreen.push_back(FPicker.Tiles()[i].get());
    else if (at.intersects(below))
      next.push_back(FPicker.Tiles()[i].get());
  }
  onScreen.insert(onScreen.end(), next.begin(), next.end());
  return onScreen;
}

void TSelCarpetaTiles::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Without a dispatcher (no event loop) no picture could come back: decode here.
  const bool decodeHere = platform::MainThreadDispatcher() == nullptr;
  // Only tiles touching the part to be redrawn are painted, which keeps a single tile's update
  // cheap.
  const QRect exposed = event->rect() & visibleRegion().boundingRect();
  for (size_t i = 0; i < FPicker.Tiles().size(); ++i) {
    const QRect at = TileRect(i);
    if (!at.intersects(exposed)) continue;
    platform::RunGuarded("TButImaSelCarpeta.Paint",
                         [&] { PaintTile(painter, *FPicker.Tiles()[i], at, decodeHere); });
  }
  // Asks for the tiles of the whole visible area, not just the part painted now.
  if (!decodeHere) FDecodes.Want(TilesToDecode());
}

void TSelCarpetaTiles::PaintTile(QPainter& painter, TButImaSelCarpeta& tile, const QRect& at,
                                 bool decodeHere) {
  painter.fillRect(at, QColor::fromRgba(TButImaSelCarpeta::kTileColour));
  painter.drawImage(
      at.topLeft() + QPoint(TButImaSelCarpeta::kBoxOrigin.X, TButImaSelCarpeta::kBoxOrigin.Y),
      ImageOf(decodeHere ? tile.Paint() : tile.PaintDecoded()));
  // The caption takes the height of its font, descenders and all ("IMG_0015.jpg"), within the tile.
  const platform::TRect& c = TButImaSelCarpeta::kCaptionRect;
  const int height = painter.fontMetrics().height();
  // Moves the caption up when the font would pass the tile's lower edge. If kHeight were 120 and
  // Top 108, a font 15 high would start at 105.
  const int top = std::min(c.Top, TButImaSelCarpeta::kHeight - height);
  const QRect caption(at.x() + c.Left, at.y() + top, c.Width(), height);
  // Cutting the name to 300 characters bounds the measuring; the rest is then shortened to the
  // caption's width, ending in an ellipsis.
  painter.drawText(
      caption, Qt::AlignHCenter | Qt::TextWordWrap,
      painter.fontMetrics().elidedText(QString::fromStdString(tile.Caption()).left(300),
                                       Qt::ElideRight, caption.width()));
}

}  // namespace sources
