#pragma once

namespace engine {

// Installs the control painter that draws control shapes through Qt widgets: a QPushButton,
// QLineEdit or QGroupBox made for one paint, rendered into the picture and freed, never shown.
// Needs a QApplication.
void InstallQtControlPainter();

}  // namespace engine
