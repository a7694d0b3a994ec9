/*
 * Paints the auto-fill pictures in code. HandOver builds the tiles, icons and stars and passes
 * them to the button classes and the alert form; it needs an existing QGuiApplication, as QPixmap
 * does.
 */
#include "editor/ui/auto_fill_artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "editor/ui/but_ima.h"
#include "editor/ui/but_ima_mini.h"
#include "editor/ui/form_alert_auto_fill.h"

namespace editor {
namespace {

QPixmap TileBackground(QColor color) {
  QPixmap tile(TButIma::kWidth, TButIma::kHeight);
  tile.fill(color);
  QPainter painter(&tile);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  // The 1-pixel pen draws the right and bottom lines one pixel beyond the given size, so a side of
  // 100 needs 99 to stay inside.
  painter.drawRect(0, 0, tile.width() - 1, tile.height() - 1);
  return tile;
}

// A round icon with its letter.
QPixmap Icon(const QString& letter) {
  QPixmap icon(TAutoFillArtwork::kIconSide, TAutoFillArtwork::kIconSide);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x40, 0x70, 0xB0));
  painter.setPen(Qt::NoPen);
  // One pixel is left free on each side so the smoothed edge is not cut.
  painter.drawEllipse(icon.rect().adjusted(1, 1, -1, -1));
  painter.setPen(Qt::white);
  painter.drawText(icon.rect(), Qt::AlignCenter, letter);
  return icon;
}

}  // namespace

QPixmap TAutoFillArtwork::Star(bool featured) {
  QPixmap star(kIconSide, kIconSide);
  star.fill(Qt::transparent);
  QPainter painter(&star);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    // Ten points alternate between the full radius and 0.4 of it, 36 degrees apart. Point 0 is at
    // -90 degrees, the top; point 1 is 36 degrees further clockwise, as y grows downwards, and
    // lies on the inner radius.
    const double radius = (i % 2 ? 0.4 : 1.0) * (kIconSide / 2.0 - 1);
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF point(kIconSide / 2.0 + radius * std::cos(angle),
                        kIconSide / 2.0 + radius * std::sin(angle));
    i == 0 ? path.moveTo(point) : path.lineTo(point);
  }
  path.closeSubpath();
  painter.setPen(QColor(0x80, 0x60, 0x00));
  painter.setBrush(featured ? QColor(0xFF, 0xC8, 0x00) : QColor(0xE0, 0xE0, 0xE0));
  painter.drawPath(path);
  return star;
}

void TAutoFillArtwork::HandOver() {
  const QPixmap selected = TileBackground(QColor(0x9C, 0xC8, 0xF0));
  const QPixmap unselected = TileBackground(QColor(0xF4, 0xF4, 0xF4));
  TButIma::SetArtwork(selected, unselected, Icon(QStringLiteral("<")), Icon(QStringLiteral(">")),
                      Icon(QStringLiteral("+")));
  TButImaMini::SetArtwork(selected, unselected, Star(true), Star(false));
  TFormAlertAutoFill::GetInstance().SetStars(Star(true), Star(false));
}

}  // namespace editor
