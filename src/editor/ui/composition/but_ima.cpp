/*
 * Paints a photo tile and turns left clicks on it into rotation, enlarging or selection. The state
 * lives in FPhoto, while the pictures are one set shared by all tiles. Painting and click handling
 * both take the icon places from IconRect, so the area that reacts follows the size of the picture
 * drawn.
 */
#include "editor/ui/composition/but_ima.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include "editor/ui/composition/tile_box.h"
#include "editor/ui/composition/tile_painter.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

struct TArtwork {
  QPixmap Selected, Unselected;
  QPixmap Icons[3];
};

// Built on first use, because a QPixmap needs the running application and must not be made during
// static initialisation.
TArtwork& Artwork() {
  static TArtwork artwork;
  return artwork;
}

constexpr int kIconSide = 24;
// The tops are 25 apart, which leaves one free pixel between icons of 24: the first ends at 33,
// the next starts at 35.
constexpr int kIconTops[] = {10, 35, 60};

}  // namespace

TButIma::TButIma(QScrollArea& box, const std::string& path) : FPhoto(path, 0) {
  setObjectName(QStringLiteral("TButIma"));
  resize(kWidth, kHeight);
  FName = TTileBox::NameLabel(*this, QRect(5, 102, 152, 17), Qt::AlignLeft | Qt::AlignTop);
  TTileBox::ShowName(*FName, path);
  TTileBox::Adopt(box, *this);
}

void TButIma::SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                         const QPixmap& rotateLeft, const QPixmap& rotateRight,
                         const QPixmap& magnifier) {
  Artwork() = {selected, unselected, {rotateLeft, rotateRight, magnifier}};
}

// Until artwork is set a 24 x 24 area stands in for the picture: the magnifier then sits at x =
// 162 - 24 - 2 = 136, y = 60.
QRect TButIma::IconRect(TIcon icon) {
  const QPixmap& picture = Artwork().Icons[icon];
  const QSize size = picture.isNull() ? QSize(kIconSide, kIconSide) : picture.size();
  return {QPoint(kWidth - size.width() - 2, kIconTops[icon]), size};
}

void TButIma::SetSelected(bool value) {
  FPhoto.SetSelected(value);
  update();
}

void TButIma::paintEvent(QPaintEvent*) {
  platform::RunGuarded("TButIma.Paint", [this] {
    QPainter painter(this);
    const TArtwork& artwork = Artwork();
    painter.drawPixmap(0, 0, FPhoto.Selected ? artwork.Selected : artwork.Unselected);
    TTilePainter::PaintPhotoBox(painter, kPhotoBox, FPhoto, Qt::white);
    for (TIcon icon : {icRotateLeft, icRotateRight, icMagnifier})
      painter.drawPixmap(IconRect(icon).topLeft(), artwork.Icons[icon]);
  });
}

void TButIma::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    platform::RunGuarded("TButIma.Click", [this, event] { Click(event->position().toPoint()); });
}

// The icons are tested first and return early, so turning or enlarging a photo leaves its
// selection alone.
void TButIma::Click(QPoint at) {
  if (IconRect(icMagnifier).contains(at)) {
    if (OnEnlarge) OnEnlarge(*this);
    return;
  }
  if (IconRect(icRotateLeft).contains(at) || IconRect(icRotateRight).contains(at)) {
    IconRect(icRotateRight).contains(at) ? FPhoto.TurnRight() : FPhoto.TurnLeft();
    update(kPhotoBox);
    return;
  }
  FPhoto.ToggleSelected();
  update();
  if (OnSelectionChanged) OnSelectionChanged(*this);
}

}  // namespace editor
