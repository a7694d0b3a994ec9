#pragma once

#include <QFrame>
#include <QPushButton>

#include "platform/color.h"

namespace editor {

// A colour button of the text panels: the button opens "Seleccionar color"; the LED beside it
// shows the colour.
class TColorLed : public QFrame {
  Q_OBJECT

 public:
  TColorLed(const char* name, QWidget* owner);
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor color);

 private:
  platform::TColor FColor = 0;
};

// The frame's colour dialog "Seleccionar color", through the dialog runner; false when it was
// cancelled, and the colour is then unchanged.
bool SelectColor(QWidget* owner, platform::TColor& color);

}  // namespace editor
