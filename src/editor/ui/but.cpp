/*
 * Builds a picture tile with a caption strip along its bottom edge from one button spec. The
 * constructor does the layout once, from the spec's bounds and the preview bitmap; later only the
 * checked state changes, and it is kept in the picture button rather than here. A click on the
 * picture reaches the owner through the callback, which receives the tile itself.
 */
#include "editor/ui/but.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include "editor/ui/img_btn_nou_checked.h"
#include "platform/ui/bitmap32_image.h"

namespace editor {

namespace {

QPixmap PixmapOf(const platform::TBitmap32& bitmap) {
  // copy() makes a deep copy, so the pixmap does not depend on how long the bitmap lives.
  return QPixmap::fromImage(platform::Bitmap32AsQImage(bitmap).copy());
}

// Verdana bold at its designed 12 pixels, smaller where the caption would not fit its strip.
QFont CaptionFont(const QString& text, int width) {
  constexpr int kDesignedPixels = 12, kSmallestPixels = 7;
  QFont font(QStringLiteral("Verdana"));
  font.setBold(true);
  // Tries 12, 11 and so on down to 7 and stops at the first size that fits. When none fits, the
  // font keeps 7 and the caption may still be wider than the strip.
  for (int pixels = kDesignedPixels; pixels >= kSmallestPixels; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(text) <= width) break;
  }
  return font;
}

}  // namespace

TBut::TBut(QWidget* panel, const TBkCfgButton& spec, const platform::TBitmap32& preview,
           std::function<void(TBut&)> onChosen)
    : QWidget(panel), FZone(spec.Zone), FOnChosen(std::move(onChosen)) {
  setObjectName(QStringLiteral("But%1").arg(spec.Zone));
  const platform::TRect& b = spec.Bounds;
  setGeometry(b.Left, b.Top, b.Width(), b.Height());
  // A transparent panel: the dialog shows through around the tile and behind the caption.
  setAttribute(Qt::WA_TranslucentBackground);

  const platform::TPoint image = TBkCfgLayout::ImageButtonSize(spec);
  FButton = new timgBtnNouChecked(this);
  FButton->SetAutoSize(false);
  FButton->setGeometry(0, 0, image.X, image.Y);
  // One picture serves the normal, pressed, disabled and checked states; only the hover picture is
  // built with the flag set.
  const QPixmap tile = PixmapOf(*TBkCfgLayout::Tile(preview, image, false));
  FButton->SetPic(tile);
  FButton->SetPicDown(tile);
  FButton->SetpicDisabled(tile);
  FButton->SetPicCheked(tile);
  FButton->SetpicOver(PixmapOf(*TBkCfgLayout::Tile(preview, image, true)));
  FButton->Setenabled(true);
  FButton->OnClick = [this] {
    if (FOnChosen) FOnChosen(*this);
  };

  FCaption = new QLabel(QString::fromStdString(spec.Caption), this);
  FCaption->setObjectName(QStringLiteral("Caption"));
  FCaption->setGeometry(3, b.Height() - TBkCfgLayout::kCaptionHeight, b.Width() - 6,
                        TBkCfgLayout::kCaptionHeight);
  FCaption->setAlignment(Qt::AlignCenter);
  // Needs the geometry set above, since the font is measured against the label's width: a tile 100
  // wide leaves 94.
  FCaption->setFont(CaptionFont(FCaption->text(), FCaption->width()));
  FCaption->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
}

bool TBut::Checked() const { return FButton->checked(); }

void TBut::SetChecked(bool checked) { FButton->Setchecked(checked); }

}  // namespace editor
