/*
 * Draws the button sunken for as long as Down is set, and leaves the painting to QPushButton
 * otherwise.
 */
#include "foundation/ui/jv_xp_custom_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace foundation {

TJvXPCustomButton::TJvXPCustomButton(QWidget* owner) : QPushButton(owner) {
  resize(73, 21);
  // Push buttons inside a QDialog are auto-default, so Enter could otherwise click this one.
  setAutoDefault(false);
}

void TJvXPCustomButton::SetDown(bool value) {
  if (value == FDown) return;
  FDown = value;
  update();
}

void TJvXPCustomButton::paintEvent(QPaintEvent* event) {
  if (!FDown) return QPushButton::paintEvent(event);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.state |= QStyle::State_Sunken;
  option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
  QStylePainter painter(this);
  painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace foundation
