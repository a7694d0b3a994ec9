/*
 * Shows a colour as a small framed square and lets the user pick one in a modal dialog, converting
 * between TColor, with red in the low byte, and QColor.
 */
#include "editor/ui/colours/color_led.h"

#include <QColorDialog>

#include "foundation/ui/dialog_runner.h"

namespace editor {
namespace {

QColor ToQColor(platform::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

platform::TColor FromQColor(const QColor& c) {
  // Red 255, green 128 and blue 0 give 0x0080FF.
  return static_cast<platform::TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

TColorLed::TColorLed(const char* name, QWidget* owner) : QFrame(owner) {
  setObjectName(name);
  setFixedSize(16, 16);
  setFrameShape(QFrame::Box);
  // FColor is 0 already, but the call also sets the style sheet that fills the square.
  SetColor(0);
}

void TColorLed::SetColor(platform::TColor color) {
  FColor = color;
  setStyleSheet(QString("background-color: %1").arg(ToQColor(color).name()));
}

bool SelectColor(QWidget* owner, platform::TColor& color) {
  QColorDialog dialog(ToQColor(color), owner);
  dialog.setObjectName("ColorDialog");
  dialog.setWindowTitle("Seleccionar color");
  if (foundation::DialogRunner().ExecModal(dialog) != QDialog::Accepted) return false;
  color = FromQColor(dialog.currentColor());
  return true;
}

}  // namespace editor
