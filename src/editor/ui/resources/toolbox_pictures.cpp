/*
 * Draws the small pictures for the kinds of box the toolbox offers. ToolboxPicture clears a
 * bitmap, opens a painter on it and hands that painter to the drawing function of the requested
 * kind. Each function sets the pens, brushes and font it needs and leaves them set, as one painter
 * serves a single picture.
 */
#include "editor/ui/resources/toolbox_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/ui/bitmap32_image.h"

namespace editor {

namespace {

// The drawing functions use fixed coordinates made for this side, so changing it alone would not
// scale the pictures.
constexpr int kSide = 32;
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kLines(120, 120, 120);
const QColor kSky(120, 170, 230);
const QColor kHill(70, 150, 70);
const QColor kSun(250, 200, 40);

// A box with lines of text.
void DrawMultiLineText(QPainter& painter) {
  painter.setPen(QPen(kInk, 1.5));
  painter.setBrush(kPaper);
  painter.drawRect(QRectF(3, 4, 26, 24));
  painter.setPen(QPen(kLines, 2));
  // The line at y 22 stops at x 18 instead of 25, like the short last line of a paragraph.
  for (const int y : {10, 16, 22}) painter.drawLine(QPointF(7, y), QPointF(y == 22 ? 18 : 25, y));
}

// Letters that follow an arc.
void DrawCurvedText(QPainter& painter) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kInk);
  const struct {
    const char* Letter;
    QPointF At;
    qreal Angle;
  } letters[] = {{"a", {3, 26}, -40}, {"b", {11, 18}, -12}, {"c", {21, 16}, 20}};
  // Each letter is drawn at the origin of its own moved and turned coordinates. Without save and
  // restore the turns would add up: "b" would stand at -52 degrees instead of -12.
  for (const auto& l : letters) {
    painter.save();
    painter.translate(l.At);
    painter.rotate(l.Angle);
    painter.drawText(QPointF(0, 0), QString::fromLatin1(l.Letter));
    painter.restore();
  }
}

// A rounded bubble with its tail and lines of text.
void DrawSpeechBubble(QPainter& painter) {
  QPainterPath bubble;
  bubble.addEllipse(QRectF(2, 3, 28, 20));
  QPainterPath tail;
  tail.addPolygon(QPolygonF({QPointF(8, 19), QPointF(5, 29), QPointF(15, 21)}));
  painter.setPen(QPen(kInk, 1.5));
  painter.setBrush(kPaper);
  // Uniting the shapes gives one outline. The tail's upper corners lie inside the ellipse, so
  // drawing the two separately would leave a pen line across the joint.
  painter.drawPath(bubble.united(tail));
  painter.setPen(QPen(kLines, 2));
  painter.drawLine(QPointF(9, 10), QPointF(23, 10));
  painter.drawLine(QPointF(9, 15), QPointF(19, 15));
}

// A framed photo: sky, a hill and the sun.
void DrawPictureBox(QPainter& painter) {
  const QRectF frame(3, 5, 26, 22);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSky);
  painter.drawRect(frame);
  painter.setBrush(kHill);
  painter.drawPolygon(QPolygonF(
      {QPointF(3, 27), QPointF(12, 15), QPointF(19, 22), QPointF(23, 18), QPointF(29, 27)}));
  painter.setBrush(kSun);
  painter.drawEllipse(QPointF(22, 11), 3, 3);
  painter.setPen(QPen(kInk, 1.5));
  painter.setBrush(Qt::NoBrush);
  // The frame is outlined last and without a fill, because the hill reaches its bottom corners and
  // would otherwise cover part of the line.
  painter.drawRect(frame);
}

}  // namespace

platform::TBitmap32 ToolboxPicture(TToolboxKind kind) {
  platform::TBitmap32 picture(kSide, kSide);
  picture.Clear(0x00000000);
  // Painting on this image fills the bitmap that is returned. The painter is declared after the
  // image, so it ends before the image goes.
  QImage image = platform::Bitmap32AsQImage(picture);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case TToolboxKind::MultiLineText:
      DrawMultiLineText(painter);
      break;
    case TToolboxKind::CurvedText:
      DrawCurvedText(painter);
      break;
    case TToolboxKind::SpeechBubble:
      DrawSpeechBubble(painter);
      break;
    case TToolboxKind::PictureBox:
      DrawPictureBox(painter);
      break;
  }
  return picture;
}

}  // namespace editor
