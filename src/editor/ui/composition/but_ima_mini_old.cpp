/*
 * Shows a chosen photo on a silver tile. The constructor scales the thumbnail once into FPreview,
 * and each paint only turns that preview by the photo's current rotation.
 */
#include "editor/ui/composition/but_ima_mini_old.h"

#include <QPainter>
#include <QScrollArea>

#include "editor/composition/photo_box_painter.h"
#include "editor/ui/composition/tile_box.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

constexpr platform::TColor32 kSilver = 0xFFC0C0C0;

}  // namespace

TButImaMiniOld::TButImaMiniOld(QScrollArea& box, TChosenPhoto& photo) : FPhoto(photo) {
  setObjectName(QStringLiteral("TButImaMiniOld"));
  resize(kWidth, kHeight);
  // Qt fills the tile with the palette's window colour, so paintEvent draws only the preview box.
  setAutoFillBackground(true);
  QPalette silver = palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(silver);
  // The thumbnail is fetched before Unreadable is read, so the flag is looked at after any
  // loading. An unreadable photo's picture is kept at its own size.
  const platform::TBitmap32& thumbnail = FPhoto.GetThumbnail();
  FPreview = std::make_unique<platform::TBitmap32>(
      FPhoto.Unreadable ? thumbnail
                        : TPhotoBoxPainter::Fitted(thumbnail, kPreviewWidth, kPreviewHeight));
  TTileBox::Adopt(box, *this);
}

void TButImaMiniOld::paintEvent(QPaintEvent*) {
  platform::RunGuarded("TButImaMiniOld.Paint", [this] {
    platform::TBitmap32 box(kPreviewWidth, kPreviewHeight);
    TPhotoBoxPainter::PaintPicture(*FPreview, FPhoto.Rotation, box, kSilver);
    QPainter painter(this);
    // Centres the box with whole-number division: (115 - 90) / 2 = 12 and (80 - 60) / 2 = 10.
    painter.drawImage((kWidth - kPreviewWidth) / 2, (kHeight - kPreviewHeight) / 2,
                      platform::Bitmap32AsQImage(std::as_const(box)));
  });
}

}  // namespace editor
