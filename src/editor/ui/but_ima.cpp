/*
 * Keeps a photo tile's model, pictures and callbacks in step. A click on the background or the
 * photo goes through ToggleSelected, which changes the model, refreshes the pictures and then
 * tells the owner; the rotate icons change the model and repaint without a callback. The pictures
 * come from one set shared by the tiles, and it has to be filled before a tile is built, because
 * the constructor reads the icons and their sizes from it.
 */
#include "editor/ui/but_ima.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

#include "editor/ui/tile_box.h"
#include "editor/ui/tile_photo_box.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

struct TArtwork {
  QPixmap Selected, Unselected, RotateLeft, RotateRight, Magnifier;
};

TArtwork& Artwork() {
  // A local static is created at the first call, so no QPixmap is constructed before the
  // application object exists, which Qt requires.
  static TArtwork artwork;
  return artwork;
}

constexpr int kIconSide = 24;

// An icon of the right-hand column at top.
TTilePicture* Icon(QWidget& tile, const QPixmap& picture, int top, const char* name) {
  auto* icon = new TTilePicture(tile);
  icon->setObjectName(QString::fromLatin1(name));
  // Without artwork the icon still gets a 24 by 24 area to click. Its left edge is then 162 - 24 -
  // 2 = 136, just right of the photo box, which ends at 5 + 130 = 135.
  const QSize size = picture.isNull() ? QSize(kIconSide, kIconSide) : picture.size();
  icon->setGeometry(TButIma::kWidth - size.width() - 2, top, size.width(), size.height());
  icon->SetPicture(picture);
  return icon;
}

}  // namespace

TButIma::TButIma(QScrollArea& box, const std::string& path) : FPhoto(path, 0) {
  setObjectName(QStringLiteral("TButIma"));
  resize(kWidth, kHeight);
  FBackground = new TTilePicture(*this);
  FBackground->setGeometry(0, 0, kWidth, kHeight);
  FBackground->OnClick = [this] { ToggleSelected(); };
  FPhotoBox = new TTilePhotoBox(*this, FPhoto, Qt::white);
  FPhotoBox->setGeometry(5, 3, kWidth - 32, kHeight - 24);
  FPhotoBox->OnClick = [this] { ToggleSelected(); };
  const TArtwork& artwork = Artwork();
  FRotateLeft = Icon(*this, artwork.RotateLeft, 10, "IRotateL");
  FRotateLeft->OnClick = [this] { Turn(false); };
  FRotateRight = Icon(*this, artwork.RotateRight, 35, "IRotateR");
  FRotateRight->OnClick = [this] { Turn(true); };
  FMagnifier = Icon(*this, artwork.Magnifier, 60, "IAmplia");
  FMagnifier->OnClick = [this] {
    // The owner assigns OnEnlarge after construction, so it is tested at the click and may stay
    // empty.
    if (OnEnlarge) OnEnlarge(*this);
  };
  FName = TTileBox::NameLabel(*this, QRect(5, 102, 152, 17), Qt::AlignLeft | Qt::AlignTop);
  TTileBox::ShowName(*FName, path);
  // Has to follow the creation of the background and the photo box, as it uses both.
  ShowState();
  TTileBox::Adopt(box, *this);
}

void TButIma::SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                         const QPixmap& rotateLeft, const QPixmap& rotateRight,
                         const QPixmap& magnifier) {
  // Tiles already built keep their icons; their background takes the new picture at the next
  // ShowState.
  Artwork() = {selected, unselected, rotateLeft, rotateRight, magnifier};
}

void TButIma::SetSelected(bool value) {
  // The model may refuse the value, so ShowState reads the state back from it instead of using the
  // argument. OnSelectionChanged is not called here, only after a toggle.
  FPhoto.SetSelected(value);
  ShowState();
}

void TButIma::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    platform::RunGuarded("TButIma.Click", [this] { ToggleSelected(); });
}

void TButIma::ToggleSelected() {
  FPhoto.ToggleSelected();
  ShowState();
  if (OnSelectionChanged) OnSelectionChanged(*this);
}

void TButIma::Turn(bool right) {
  right ? FPhoto.TurnRight() : FPhoto.TurnLeft();
  FPhotoBox->update();
}

void TButIma::ShowState() {
  const TArtwork& artwork = Artwork();
  FBackground->SetPicture(FPhoto.Selected ? artwork.Selected : artwork.Unselected);
  FPhotoBox->update();
}

}  // namespace editor
