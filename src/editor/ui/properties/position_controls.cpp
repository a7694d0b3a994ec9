/*
 * Connects the position tab's widgets to a TShapeArrangement and writes its answers back into
 * them. A spin box edit goes to a setter that returns the value really applied; an angle change
 * returns the shape's new position and size, and a lock click returns which editors stay enabled.
 * Values written back are signal-blocked, so they do not count as new edits.
 */
#include "editor/ui/properties/position_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "editor/ui/properties/spin_edit_typing.h"
#include "foundation/ui/form_alert_plec.h"
#include "platform/delphi_math.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

// Blocking keeps valueChanged from applying the rounded figure to the shape. setValue also limits
// it to the box's range.
void WriteBlocked(QSpinBox* edit, float value) {
  const QSignalBlocker blocker(edit);
  edit->setValue(static_cast<int>(platform::DelphiRound(value)));
}

}  // namespace

// The arrangement is held by reference and must outlive this object; the control pointers are used
// unchecked, so none may be null.
TPositionControls::TPositionControls(TShapeArrangement& arrangement, const TControls& controls,
                                     QObject* parent)
    : QObject(parent), FArrangement(arrangement), FControls(controls) {
  Connect(FControls.Left, [this](int v) { return FArrangement.SetLeft(v); });
  Connect(FControls.Top, [this](int v) { return FArrangement.SetTop(v); });
  Connect(FControls.Width, [this](int v) { return FArrangement.SetWidth(v); });
  Connect(FControls.Height, [this](int v) { return FArrangement.SetHeight(v); });
  connect(FControls.Angle, &QSlider::valueChanged, this, [this](int degrees) {
    platform::RunGuarded("SEAngleChange", [&] { AngleChanged(degrees); });
  });
  connect(FControls.Lock, &QCheckBox::clicked, this, [this](bool locked) {
    platform::RunGuarded("CBAnclatClick", [&] { LockClicked(locked); });
  });
  connect(FControls.SendToBack, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("BSendtobackClick", [&] { FArrangement.SendBackward(); });
  });
  connect(FControls.BringToFront, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("BBringtofrontClick", [&] { FArrangement.BringForward(); });
  });
}

void TPositionControls::Connect(QSpinBox* edit, TSetter set) {
  auto* typing = new TSpinEditTyping(*edit);
  connect(edit, &QSpinBox::valueChanged, this, [this, edit, typing, set](int value) {
    platform::RunGuarded(edit->objectName().toStdString(), [&] {
      const int applied = set(value);
      // If 500 is typed and the setter returns 300, the box is corrected to 300 without running
      // this handler again.
      if (applied != value) WriteBlocked(edit, static_cast<float>(applied));
      typing->Remember(applied);
      ReleaseBehindFoldAlert(*edit);
    });
  });
}

// Turning can alter all four figures, so each box is refreshed. An empty result leaves them as
// they are.
void TPositionControls::AngleChanged(int degrees) {
  const std::optional<TShapePosition> turned = FArrangement.SetAngle(degrees);
  if (!turned) return;
  ReleaseBehindFoldAlert(*FControls.Angle);
  WriteBlocked(FControls.Left, turned->Left);
  WriteBlocked(FControls.Top, turned->Top);
  WriteBlocked(FControls.Width, turned->Width);
  WriteBlocked(FControls.Height, turned->Height);
}

// Left and top share one flag, width and height another. An empty result changes nothing.
void TPositionControls::LockClicked(bool locked) {
  const std::optional<TLockEnables> enables = FArrangement.Lock(locked);
  if (!enables) return;
  FControls.Left->setEnabled(enables->LeftTop);
  FControls.Top->setEnabled(enables->LeftTop);
  FControls.Width->setEnabled(enables->Size);
  FControls.Height->setEnabled(enables->Size);
  FControls.Angle->setEnabled(enables->Angle);
  // An empty FitToPhoto means there is nothing to report, and the callback may be unset.
  if (enables->FitToPhoto && OnFitToPhotoEnabled) OnFitToPhotoEnabled(*enables->FitToPhoto);
}

// With the alert in front, the editor may miss the real button release, so one is made up for it.
// sendEvent delivers it before returning, which lets the event live on the stack.
void TPositionControls::ReleaseBehindFoldAlert(QWidget& edit) {
  if (!foundation::TFormAlertPlec::GetInstance().isVisible()) return;
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &release);
}

}  // namespace editor
