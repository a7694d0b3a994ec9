/*
 * Shows one clickable picture inside a coloured border. Show marks the tile, keeps the path and
 * puts the decoded picture in the label. A left press only reports the tile through OnClick; the
 * selection changes through SetSelected or Show.
 */
#include "editor/ui/composition/frm_auto_fons.h"

#include <QLabel>
#include <QMouseEvent>

#include "foundation/images/picture_decoder.h"
#include "platform/file_stream.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

// The picture at 1/scale, or nothing when it cannot be read.
QPixmap Decoded(const std::string& file, int scale) {
  try {
    platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
    platform::TBitmap32 bitmap;
    foundation::TPictureSize size;
    foundation::TPictureDecoder::Decode(stream, bitmap, size, scale);
    // The copy owns its pixels, so nothing refers to the local bitmap once it is destroyed on
    // return.
    return QPixmap::fromImage(platform::Bitmap32AsQImage(std::as_const(bitmap)).copy());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

TFrmAutoFons::TFrmAutoFons(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("TFrmAutoFons"));
  resize(kWidth, kHeight);
  setAutoFillBackground(true);
  FImage = new QLabel(this);
  FImage->setObjectName(QStringLiteral("Image1"));
  // The 3-pixel inset leaves the frame's background visible as the border SetSelected colours.
  FImage->setGeometry(3, 3, kWidth - 6, kHeight - 6);
  FImage->setAlignment(Qt::AlignCenter);
  FImage->setAutoFillBackground(true);
  QPalette white = FImage->palette();
  white.setColor(QPalette::Window, Qt::white);
  FImage->setPalette(white);
  FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetSelected(false);
}

void TFrmAutoFons::Show(const std::string& file, bool selected, TJpegScale scale) {
  SetSelected(selected);
  FFileName = file;
  // An unreadable file gives a null pixmap, which skips the scaling and blanks the label. A 400 by
  // 278 picture becomes 200 by 139 in the 223 by 139 label.
  const QPixmap picture = Decoded(file, static_cast<int>(scale));
  // Larger pictures are reduced to the image, sampled to the nearest pixel as the gallery was.
  FImage->setPixmap(
      picture.width() > FImage->width() || picture.height() > FImage->height()
          ? picture.scaled(FImage->size(), Qt::KeepAspectRatio, Qt::FastTransformation)
          : picture);
}

void TFrmAutoFons::SetSelected(bool value) {
  FSelected = value;
  QPalette frame = palette();
  // Only the Window role is overwritten, so Button still holds the unselected colour.
  frame.setColor(QPalette::Window, value ? QColor(Qt::red) : frame.color(QPalette::Button));
  setPalette(frame);
}

void TFrmAutoFons::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !OnClick) return;
  platform::RunGuarded("TFrmAutoFons.Click", [this] { OnClick(*this); });
}

}  // namespace editor
