/*
 * Measures and draws ruler labels with the font last given to SetFont, which both TextExtent and
 * TextOut use.
 */
#include "engine/ui/qt_ruler_text_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

#include "platform/ui/bitmap32_image.h"

namespace engine {

void TQtRulerTextPainter::SetFont(const TRulerFont& font) {
  FFont = QFont(QString::fromStdString(font.Name));
  // The sign of the height is dropped and zero is raised to one, as Qt takes only positive pixel
  // sizes: -12 gives 12.
  FFont.setPixelSize(std::max(1, std::abs(font.Height)));
  FFont.setBold(font.Bold);
  FFont.setItalic(font.Italic);
}

platform::TPoint TQtRulerTextPainter::TextExtent(const std::string& text) {
  const QFontMetrics metrics(FFont);
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void TQtRulerTextPainter::TextOut(platform::TBitmap32& bitmap, int x, int y,
                                  const std::string& text, int angle, platform::TColor32 color) {
  if (bitmap.Empty()) return;
  QImage image = platform::Bitmap32AsQImage(bitmap);
  QPainter painter(&image);
  painter.setFont(FFont);
  painter.setPen(QColor::fromRgba(color));
  painter.translate(x, y);
  // Qt turns clockwise for positive angles, so the negation makes 90 run the text upwards.
  painter.rotate(-angle);
  // Qt places text by its baseline; adding the ascent puts the text's top left corner at (x, y).
  painter.drawText(0, QFontMetrics(FFont).ascent(), QString::fromStdString(text));
}

}  // namespace engine
