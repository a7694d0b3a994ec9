/*
 * Runs a photo tile that shows its selection by the colour of a frame behind the photo, without
 * artwork. A left click on the photo or on the area around it toggles the model, recolours the
 * frame and then calls the owner; SetSelected does the same without the call.
 */
#include "editor/ui/but_ima_old.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

#include "editor/ui/tile_box.h"
#include "editor/ui/tile_photo_box.h"
#include "platform/unhandled.h"

namespace editor {

TButImaOld::TButImaOld(QScrollArea& box, const std::string& path) : FPhoto(path, 0) {
  setObjectName(QStringLiteral("TButImaOld"));
  resize(kWidth, kHeight);
  FShape = new QFrame(this);
  FShape->setObjectName(QStringLiteral("Shape1"));
  FShape->setGeometry(0, 0, kWidth, kHeight);
  // Makes Qt fill the frame with the palette's Window colour, the one ShowState changes.
  FShape->setAutoFillBackground(true);
  // The frame covers the whole tile; letting the mouse through it brings clicks beside the photo
  // to the tile's mousePressEvent.
  FShape->setAttribute(Qt::WA_TransparentForMouseEvents);
  FPhotoBox = new TTilePhotoBox(*this, FPhoto, Qt::white);
  FPhotoBox->setGeometry(5, 3, kWidth - 10, kHeight - 20);
  FPhotoBox->OnClick = [this] { ToggleSelected(); };
  FName = TTileBox::NameLabel(*this, QRect(2, 85, 136, 13), Qt::AlignHCenter | Qt::AlignTop);
  TTileBox::ShowName(*FName, path);
  // Needs both the frame and the photo box, so it cannot move further up.
  ShowState();
  TTileBox::Adopt(box, *this);
}

void TButImaOld::SetSelected(bool value) {
  FPhoto.SetSelected(value);
  ShowState();
}

void TButImaOld::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    platform::RunGuarded("TButImaOld.Click", [this] { ToggleSelected(); });
}

void TButImaOld::ToggleSelected() {
  FPhoto.ToggleSelected();
  ShowState();
  if (OnSelectionChanged) OnSelectionChanged(*this);
}

void TButImaOld::ShowState() {
  QPalette palette = FShape->palette();
  palette.setColor(QPalette::Window,
                   FPhoto.Selected ? QColor(Qt::green) : QColor(0xC0, 0xC0, 0xC0));
  FShape->setPalette(palette);
  FPhotoBox->update();
}

}  // namespace editor
