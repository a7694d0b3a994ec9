#include "sources/ui/sel_carpeta_tiles.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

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

QImage ImageOf(const platform::TBitmap32& bitmap) {
  return QImage(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, QImage::Format_ARGB32);
}

}  // namespace

TSelCarpetaTiles::TSelCarpetaTiles(TFrmSelectCarpeta& picker, QWidget* parent)
    : QWidget(parent), FPicker(picker) {
  setObjectName(QStringLiteral("SBImasTiles"));
}

void TSelCarpetaTiles::Relayout(int boxWidth) {
  FPicker.SetTileBoxWidth(boxWidth);
  const size_t count = FPicker.Tiles().size();
  const int height =
      count == 0 ? 0 : FPicker.TilePlacement(count - 1, 0, false).Y + TButImaSelCarpeta::kHeight;
  resize(boxWidth, height + 3);
  update();
}

void TSelCarpetaTiles::paintEvent(QPaintEvent*) {
  platform::RunGuarded("TButImaSelCarpeta.Paint", [this] {
    QPainter painter(this);
    painter.setFont(TileFont());
    const QFontMetrics metrics(painter.font());
    const auto& tiles = FPicker.Tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
      const platform::TPoint at = FPicker.TilePlacement(i, 0, false);
      const QRect tile(at.X, at.Y, TButImaSelCarpeta::kWidth, TButImaSelCarpeta::kHeight);
      if (!tile.intersects(visibleRegion().boundingRect())) continue;
      painter.fillRect(tile, QColor::fromRgba(TButImaSelCarpeta::kTileColour));
      painter.drawImage(
          tile.topLeft() + QPoint(TButImaSelCarpeta::kBoxOrigin.X, TButImaSelCarpeta::kBoxOrigin.Y),
          ImageOf(tiles[i]->Paint()));
      const platform::TRect& c = TButImaSelCarpeta::kCaptionRect;
      const QRect caption(at.X + c.Left, at.Y + c.Top, c.Width(), c.Height());
      painter.drawText(caption, Qt::AlignHCenter | Qt::TextWordWrap,
                       metrics.elidedText(QString::fromStdString(tiles[i]->Caption()).left(300),
                                          Qt::ElideRight, caption.width()));
    }
  });
}

}  // namespace sources
