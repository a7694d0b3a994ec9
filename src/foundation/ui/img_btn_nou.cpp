/*
 * Turns mouse events into picture changes and callbacks. The event handlers update the hover and
 * pressed flags, UpdatePicture picks a picture from them, and the user's callbacks run after that,
 * so a callback finds the new state in place. A left release inside the button fires OnMouseUp
 * first and DoClick after it.
 */
#include "foundation/ui/img_btn_nou.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "platform/unhandled.h"

namespace foundation {

TImgBtnNou::TImgBtnNou(QWidget* owner) : QLabel(owner) {
  setMouseTracking(true);
  // Matches the initial false of FEnabled; Setenabled returns early on an equal value, so a
  // mismatch here would persist.
  QLabel::setEnabled(false);
}

// Stores without redrawing; the new picture appears at the next state change that uses it or at
// ShowPic().
void TImgBtnNou::SetPic(const QPixmap& picture) { FPic = picture; }
void TImgBtnNou::SetPicDown(const QPixmap& picture) { FPicDown = picture; }
void TImgBtnNou::SetpicOver(const QPixmap& picture) { FPicOver = picture; }
void TImgBtnNou::SetpicDisabled(const QPixmap& picture) { FPicDisabled = picture; }

void TImgBtnNou::Setenabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  ShowPicture(value ? FPic : FPicDisabled);
  QLabel::setEnabled(value);
}

void TImgBtnNou::SetAutoSize(bool value) {
  FAutoSize = value;
  // Turning auto size on leaves the current size alone; the next picture shown sets it.
  setScaledContents(!value);
}

void TImgBtnNou::ShowPic() { ShowPicture(FPic); }

void TImgBtnNou::DoClick() {
  if (OnClick) OnClick();
}

// A press dragged outside keeps FPressed but loses FHover, so it shows the hover picture, not the
// pressed one.
void TImgBtnNou::UpdatePicture() {
  if (!FEnabled)
    ShowPicture(FPicDisabled);
  else if (FPressed && FHover)
    ShowPicture(FPicDown);
  else if (FPressed || FHover)
    ShowPicture(HoverPicture());
  else
    ShowPicture(NormalPicture());
}

// An empty picture leaves the current image on screen.
void TImgBtnNou::ShowPicture(const QPixmap& picture) {
  if (picture.isNull()) return;
  setPixmap(picture);
  if (FAutoSize) resize(picture.size());
}

// Called from event handlers: what a handler throws is reported, never passed to Qt.
void TImgBtnNou::Fire(const TOnMouseEvent& event, QPoint pos, Qt::MouseButton button) {
  if (!event) return;
  TMouseMessage msg{pos, button};
  platform::RunGuarded("TImgBtnNou", [&] { event(msg); });
}

void TImgBtnNou::SetHover(bool hover, QPoint pos) {
  // Enter events and tracked moves both report hover; this check lets one crossing fire its event
  // once.
  if (hover == FHover) return;
  FHover = hover;
  UpdatePicture();
  Fire(hover ? OnMouseEnter : OnMouseLeave, pos, Qt::NoButton);
}

void TImgBtnNou::enterEvent(QEnterEvent* event) {
  SetHover(true, event->position().toPoint());
  QLabel::enterEvent(event);
}

void TImgBtnNou::leaveEvent(QEvent* event) {
  SetHover(false, {});
  QLabel::leaveEvent(event);
}

// While the button holds the mouse, leaving and coming back are seen as moves.
void TImgBtnNou::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  SetHover(rect().contains(pos), pos);
  QLabel::mouseMoveEvent(event);
}

void TImgBtnNou::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  FPressed = true;
  UpdatePicture();
  Fire(OnMouseDown, event->position().toPoint(), event->button());
}

void TImgBtnNou::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  FPressed = false;
  UpdatePicture();
  Fire(OnMouseUp, pos, event->button());
  if (FHover && rect().contains(pos))
    platform::RunGuarded("TImgBtnNou.Click", [this] { DoClick(); });
}

}  // namespace foundation
