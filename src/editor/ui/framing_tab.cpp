/*
 * Offers the buttons that rotate, mirror, zoom, pan and fit the photo, and passes them on to
 * FFraming, which does the work. Single commands run on a click, while zooming and panning start
 * when a button goes down and end when it comes up. The hooks FFraming needs from Qt are set
 * before the first button exists.
 */
#include "editor/ui/framing_tab.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/properties/property_layout.h"
#include "editor/ui/form_alert_low_res.h"
#include "platform/unhandled.h"

namespace editor {

TFramingTab::TFramingTab(TPropertyFrameModel& model, QWidget* parent)
    : QWidget(parent), FFraming(model) {
  FFraming.SetLowResolutionAlert(&TFormAlertLowRes::GetInstance());
  // Handling pending events here can run other handlers in the middle of a framing operation.
  FFraming.ProcessMessages = [] { QApplication::processEvents(); };
  // queryKeyboardModifiers asks for the key's state at this moment; keyboardModifiers would report
  // the state as of the last event received, which can be out of date while a held step repeats
  // without new input.
  FFraming.CtrlDown = [] {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  };
  btnRotEsq = CommandButton("btnRotEsq", "Rotar a la izquierda", &TPhotoFraming::RotateLeft);
  btnRotaDre = CommandButton("btnRotaDre", "Rotar a la derecha", &TPhotoFraming::RotateRight);
  btnResetZoom =
      CommandButton("btnResetZoom", "Restaurar tamaño original", &TPhotoFraming::ResetZoom);
  btnMirror = CommandButton("btnMirror", "Espejo horizontal", &TPhotoFraming::MirrorHorizontal);
  btnFlip = CommandButton("btnFlip", "Espejo vertical", &TPhotoFraming::MirrorVertical);
  BArea2Foto = CommandButton("BArea2Foto", "Ajustar a la foto", &TPhotoFraming::FitToPhoto);
  btnZoomin = HeldButton("btnZoomin", "Ampliar imagen", TFramingStep::ZoomIn);
  btnZoomOut = HeldButton("btnZoomOut", "Reducir imagen", TFramingStep::ZoomOut);
  BtnDitL = HeldButton("BtnDitL", "◀", TFramingStep::PanLeft);
  BtnDitR = HeldButton("BtnDitR", "▶", TFramingStep::PanRight);
  BtnDitT = HeldButton("BtnDitT", "▲", TFramingStep::PanUp);
  BtnDitB = HeldButton("BtnDitB", "▼", TFramingStep::PanDown);

  auto* column = new QVBoxLayout(this);
  for (QPushButton* b :
       {btnRotEsq, btnRotaDre, btnMirror, btnFlip, btnZoomin, btnZoomOut, btnResetZoom})
    column->addWidget(b);
  // "Encuadrar": the arrows that move the photo inside its frame.
  auto* arrows = new QGroupBox(QStringLiteral("Encuadrar"), this);
  arrows->setObjectName("PEncuadrar");
  auto* grid = new QGridLayout(arrows);
  grid->addWidget(BtnDitT, 0, 1);
  grid->addWidget(BtnDitL, 1, 0);
  grid->addWidget(BtnDitR, 1, 2);
  grid->addWidget(BtnDitB, 2, 1);
  column->addWidget(arrows);
  column->addWidget(BArea2Foto);
  column->addStretch(1);
}

QPushButton* TFramingTab::Button(const char* name, const char* hint) {
  auto* button = new QPushButton(QString::fromUtf8(hint), this);
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(hint));
  return button;
}

QPushButton* TFramingTab::CommandButton(const char* name, const char* hint,
                                        void (TPhotoFraming::*command)()) {
  // The lambda keeps the name pointer itself, not a copy, so the name has to outlive the button,
  // as a string literal does.
  QPushButton* button = Button(name, hint);
  connect(button, &QPushButton::clicked, this,
          [this, name, command] { platform::RunGuarded(name, [&] { (FFraming.*command)(); }); });
  return button;
}

// The step repeats on the frame's own timer, not the button's.
QPushButton* TFramingTab::HeldButton(const char* name, const char* hint, TFramingStep step) {
  QPushButton* button = Button(name, hint);
  // Qt also emits released when the pointer is dragged off a held button, and pressed when it
  // returns, so the step stops and restarts accordingly. Auto-repeat has to stay off, because it
  // would emit both signals again on each repeat.
  connect(button, &QPushButton::pressed, this, [this, step] {
    platform::RunGuarded("FramingMouseDown", [&] { FFraming.Press(step); });
  });
  connect(button, &QPushButton::released, this,
          [this] { platform::RunGuarded("FramingMouseUp", [&] { FFraming.Release(); }); });
  return button;
}

void TFramingTab::ShowLayout(const TPropertyLayout& layout) {
  for (QPushButton* b : {btnRotEsq, btnRotaDre, btnResetZoom, btnZoomin, btnZoomOut, BtnDitL,
                         BtnDitR, BtnDitT, BtnDitB})
    b->setEnabled(layout.FramingEnabled);
  btnMirror->setEnabled(layout.MirrorEnabled);
  btnFlip->setEnabled(layout.MirrorEnabled);
  // The fit button has a setter of its own because the position tab's controls also switch it,
  // between one layout and the next.
  SetFitToPhotoEnabled(layout.FitToPhotoEnabled);
}

void TFramingTab::SetFitToPhotoEnabled(bool enabled) { BArea2Foto->setEnabled(enabled); }

}  // namespace editor
