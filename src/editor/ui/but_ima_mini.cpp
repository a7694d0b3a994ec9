/*
 * Shows a chosen photo with a star that marks it as featured. A click on the photo toggles the
 * selection and a click on the star toggles the featured mark; each changes the model first, then
 * the pictures, then calls its own callback. The scroll area is remembered so that PlaceAt can
 * move the tile to another index later. The shared artwork has to be set before tiles are built.
 */
#include "editor/ui/but_ima_mini.h"

#include <QLabel>
#include <QScrollArea>

#include "editor/ui/tile_box.h"
#include "editor/ui/tile_photo_box.h"

namespace editor {

namespace {

struct TArtwork {
  QPixmap Selected, Unselected, Featured, NotFeatured;
};

TArtwork& Artwork() {
  // Created at the first call, when the application object that QPixmap needs already exists.
  static TArtwork artwork;
  return artwork;
}

constexpr int kStarSide = 24;

}  // namespace

TButImaMini::TButImaMini(QScrollArea& box, TChosenPhoto& photo) : FBox(box), FPhoto(photo) {
  setObjectName(QStringLiteral("TButImaMini"));
  resize(kWidth, kHeight);
  FBackground = new TTilePicture(*this);
  FBackground->setGeometry(0, 0, kWidth, kHeight);
  FPhotoBox = new TTilePhotoBox(*this, FPhoto, Qt::white);
  FPhotoBox->setGeometry(3, 3, kWidth - 26, kHeight - 20);
  FPhotoBox->OnClick = [this] {
    SetSelected(!FPhoto.Selected);
    // The callback is called here and not in SetSelected, so code that sets the selection itself
    // gets no notification back.
    if (OnSelectionChanged) OnSelectionChanged(*this);
  };
  FStar = new TTilePicture(*this);
  FStar->setObjectName(QStringLiteral("IDestaca"));
  // The star's place is worked out once, from the unfeatured picture, and stays the same when
  // ShowState swaps in the other one. With no artwork it is 24 by 24, one pixel from the right and
  // bottom edges.
  const QPixmap& star = Artwork().NotFeatured;
  const QSize size = star.isNull() ? QSize(kStarSide, kStarSide) : star.size();
  FStar->setGeometry(kWidth - size.width() - 1, kHeight - size.height() - 1, size.width(),
                     size.height());
  FStar->OnClick = [this] { ToggleFeatured(); };
  FName = TTileBox::NameLabel(*this, QRect(5, 102, 132, 17), Qt::AlignLeft | Qt::AlignTop);
  TTileBox::ShowName(*FName, FPhoto.Path);
  // Also gives the star its first picture and hint, so it has to come after the star is created.
  ShowState();
  TTileBox::Adopt(box, *this);
}

void TButImaMini::SetArtwork(const QPixmap& selected, const QPixmap& unselected,
                             const QPixmap& featured, const QPixmap& notFeatured) {
  Artwork() = {selected, unselected, featured, notFeatured};
}

void TButImaMini::SetSelected(bool value) {
  FPhoto.SetSelected(value);
  ShowState();
}

void TButImaMini::PlaceAt(int index) { TTileBox::PlaceAt(FBox, *this, index); }

void TButImaMini::ToggleFeatured() {
  FPhoto.ToggleFeatured();
  ShowState();
  if (OnFeaturedChanged) OnFeaturedChanged(*this);
}

void TButImaMini::ShowState() {
  const TArtwork& artwork = Artwork();
  FBackground->SetPicture(FPhoto.Selected ? artwork.Selected : artwork.Unselected);
  FStar->SetPicture(FPhoto.Featured ? artwork.Featured : artwork.NotFeatured);
  // The hint is asked for again at each refresh, because it comes from the photo, whose featured
  // mark may just have changed.
  FStar->setToolTip(QString::fromUtf8(FPhoto.StarHint()));
  FPhotoBox->update();
}

}  // namespace editor
