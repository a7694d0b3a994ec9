/*
 * Draws control shapes by building a real Qt widget for each paint, giving it the control's font,
 * colours and state, and rendering it into an image that is copied to the target bitmap.
 * InstallQtControlPainter registers PaintControl as the painter; no widget outlives its call.
 */
#include "engine/ui/qt_control_painter.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <memory>

#include "engine/shapes/control_painter.h"

namespace engine {

namespace {

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor QtColor(platform::TColor color) {
  // Colours of the stored form are 0x00BBGGRR; system colours (high byte set) keep the style's.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A class name other than TButton and TEdit gets a group box.
std::unique_ptr<QWidget> MakeWidget(const TVclControl& c) {
  const QString text = QString::fromUtf8(c.Text.data(), static_cast<qsizetype>(c.Text.size()));
  if (c.ClassName == "TButton") return std::make_unique<QPushButton>(text);
  if (c.ClassName == "TEdit") return std::make_unique<QLineEdit>(text);
  return std::make_unique<QGroupBox>(text);
}

void ApplyProperties(QWidget& widget, const TVclControl& c) {
  widget.setEnabled(c.Enabled);
  QFont font = widget.font();
  if (!c.FontName.empty()) font.setFamily(QString::fromStdString(c.FontName));
  // The sign of the height is dropped, so -13 and 13 both give 13 pixels; 0 keeps the style's
  // size.
  if (c.FontHeight != 0) font.setPixelSize(std::abs(c.FontHeight));
  font.setBold(c.FontBold);
  font.setItalic(c.FontItalic);
  font.setUnderline(c.FontUnderline);
  font.setStrikeOut(c.FontStrikeOut);
  widget.setFont(font);
  QPalette palette = widget.palette();
  // The colour goes to three roles because different widgets draw their text with different ones.
  if (c.FontColor && (*c.FontColor >> 24) == 0)
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      palette.setColor(role, QtColor(*c.FontColor));
  if (c.Color && (*c.Color >> 24) == 0)
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
      palette.setColor(role, QtColor(*c.Color));
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

void PaintControl(const TVclControl& control, platform::TBitmap32& into) {
  // Shown for the paint whatever its Visible says, as the page shows every control shape.
  if (into.Empty()) return;
  std::unique_ptr<QWidget> widget = MakeWidget(control);
  ApplyProperties(*widget, control);
  widget->setAttribute(Qt::WA_DontShowOnScreen);
  widget->resize(into.Width(), into.Height());
  QImage image(into.Width(), into.Height(), QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before the widget draws on it.
  image.fill(Qt::transparent);
  widget->render(&image);
  // Copied row by row, as each bitmap has its own row addresses; a pixel takes 4 bytes in both.
  for (int y = 0; y < into.Height(); ++y)
    std::memcpy(into.ScanLine(y), image.constScanLine(y), size_t(into.Width()) * 4);
}

}  // namespace

void InstallQtControlPainter() { SetControlPainter(PaintControl); }

}  // namespace engine
