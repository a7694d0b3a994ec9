/*
 * Paints a picker tile whose background colour tells whether its photo is selected, and toggles
 * that on a left click. FPhoto holds the state; a change is followed by update, which leads back
 * to paintEvent.
 */
#include "editor/ui/composition/but_ima_old.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include "editor/ui/composition/tile_box.h"
#include "editor/ui/composition/tile_painter.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

TButImaOld::TButImaOld(QScrollArea& box, const std::string& path) : FPhoto(path, 0) {
  setObjectName(QStringLiteral("TButImaOld"));
  resize(kWidth, kHeight);
  FName = TTileBox::NameLabel(*this, QRect(2, 85, 136, 13), Qt::AlignHCenter | Qt::AlignTop);
  TTileBox::ShowName(*FName, path);
  TTileBox::Adopt(box, *this);
}

void TButImaOld::SetSelected(bool value) {
  FPhoto.SetSelected(value);
  update();
}

void TButImaOld::paintEvent(QPaintEvent*) {
  platform::RunGuarded("TButImaOld.Paint", [this] {
    QPainter painter(this);
    // The colour shows as a frame, since the photo box leaves 5 pixels at each side, 3 above and
    // 17 below, where the name goes.
    painter.fillRect(rect(), FPhoto.Selected ? QColor(Qt::green) : kSilver);
    TTilePainter::PaintPhotoBox(painter, kPhotoBox, FPhoto, Qt::white);
  });
}

void TButImaOld::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  platform::RunGuarded("TButImaOld.Click", [this] {
    FPhoto.ToggleSelected();
    update();
    // Called last, so the handler already reads the new selection.
    if (OnSelectionChanged) OnSelectionChanged(*this);
  });
}

}  // namespace editor
