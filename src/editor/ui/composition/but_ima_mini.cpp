/*
 * Paints a chosen photo with its star and handles clicks on both. FPhoto is a reference into the
 * wizard's list, so a click changes the listed photo itself and the callbacks run after that
 * change. The artwork is one set shared by all tiles, and StarRect serves painting, clicks and the
 * tooltip alike.
 */
#include "editor/ui/composition/but_ima_mini.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>

#include "editor/ui/composition/tile_box.h"
#include "editor/ui/composition/tile_painter.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

struct TArtwork {
  QPixmap Selected, Unselected, Featured, NotFeatured;
};

// Made on first use, when the application that QPixmap depends on is already running.
TArtwork& Artwork() {
  static TArtwork artwork;
  return artwork;
}

constexpr int kStarSide = 24;

}  // namespace

TButImaMini::TButImaMini(QScrollArea& box, TChosenPhoto& photo) : FBox(box), FPhoto(photo) {
  setObjectName(QStringLiteral("TButImaMini"));
  resize(kWidth, kHeight);
  FName = TTileBox::NameLabel(*this, QRect(5, 102, 132, 17), Qt::AlignLeft | Qt::AlignTop);
  TTileBox::ShowName(*FName, FPhoto.Path);
  TTileBox::Adopt(box, *this);
}

void TButImaMini::SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                             const QPixmap& featured, const QPixmap& notFeatured) {
  Artwork() = {selected, unselected, featured, notFeatured};
}

// The plain star sets the size for both stars. Without a picture the area is 24 x 24 at x = 162 -
// 24 - 1 = 137, y = 120 - 24 - 1 = 95.
QRect TButImaMini::StarRect() {
  const QPixmap& star = Artwork().NotFeatured;
  const QSize size = star.isNull() ? QSize(kStarSide, kStarSide) : star.size();
  return {QPoint(kWidth - size.width() - 1, kHeight - size.height() - 1), size};
}

void TButImaMini::SetSelected(bool value) {
  FPhoto.SetSelected(value);
  update();
}

void TButImaMini::PlaceAt(int index) { TTileBox::PlaceAt(FBox, *this, index); }

// The hint belongs to the star alone: elsewhere on the tile a tooltip request hides any text still
// showing. Returning true marks the request as handled, and other events take the usual way.
bool TButImaMini::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  if (StarRect().contains(help->pos()))
    QToolTip::showText(help->globalPos(), QString::fromUtf8(FPhoto.StarHint()), this);
  else
    QToolTip::hideText();
  return true;
}

void TButImaMini::paintEvent(QPaintEvent*) {
  platform::RunGuarded("TButImaMini.Paint", [this] {
    QPainter painter(this);
    const TArtwork& artwork = Artwork();
    painter.drawPixmap(0, 0, FPhoto.Selected ? artwork.Selected : artwork.Unselected);
    TTilePainter::PaintPhotoBox(painter, kPhotoBox, FPhoto, Qt::white);
    painter.drawPixmap(StarRect().topLeft(),
                       FPhoto.Featured ? artwork.Featured : artwork.NotFeatured);
  });
}

void TButImaMini::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    platform::RunGuarded("TButImaMini.Click",
                         [this, event] { Click(event->position().toPoint()); });
}

// The star is tested first because it can overlap the photo box: the box reaches x = 138 and y =
// 102, a 24-pixel star starts at 137, 95. A click outside both does nothing.
void TButImaMini::Click(QPoint at) {
  if (StarRect().contains(at)) {
    FPhoto.ToggleFeatured();
    update(StarRect());
    if (OnFeaturedChanged) OnFeaturedChanged(*this);
  } else if (kPhotoBox.contains(at)) {
    SetSelected(!FPhoto.Selected);
    if (OnSelectionChanged) OnSelectionChanged(*this);
  }
}

}  // namespace editor
