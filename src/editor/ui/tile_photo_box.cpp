/*
 * Provides the two clickable picture areas of a tile. One renders its photo into a bitmap at every
 * repaint, the other draws a stored pixmap, and both run OnClick as soon as the left button is
 * pressed.
 */
#include "editor/ui/tile_photo_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "editor/composition/photo_box_painter.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {

// The photo is kept by reference, so it must outlive this box.
TTilePhotoBox::TTilePhotoBox(QWidget& tile, TTilePhoto& photo, QColor fill)
    : QWidget(&tile), FPhoto(photo), FFill(fill) {
  setObjectName(QStringLiteral("PhotoBox"));
}

void TTilePhotoBox::paintEvent(QPaintEvent*) {
  platform::RunGuarded("TTilePhotoBox.Paint", [this] {
    // The bitmap has the widget's current size, so a resized box gets a freshly fitted photo.
    platform::TBitmap32 box(width(), height());
    TPhotoBoxPainter::Paint(FPhoto, box, 0xFF000000u | FFill.rgb());
    QPainter painter(this);
    painter.drawImage(0, 0, platform::Bitmap32AsQImage(std::as_const(box)));
  });
}

void TTilePhotoBox::mousePressEvent(QMouseEvent* event) {
  // The base handler is not called, so Qt does not pass the press on to the tile, even when
  // nothing runs here.
  if (event->button() != Qt::LeftButton || !OnClick) return;
  platform::RunGuarded("TTilePhotoBox.Click", OnClick);
}

TTilePicture::TTilePicture(QWidget& tile) : QWidget(&tile) {}

void TTilePicture::SetPicture(const QPixmap& picture) {
  FPicture = picture;
  update();
}

void TTilePicture::paintEvent(QPaintEvent*) {
  if (FPicture.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, FPicture);
}

void TTilePicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !OnClick) return;
  platform::RunGuarded("TTilePicture.Click", OnClick);
}

}  // namespace editor
