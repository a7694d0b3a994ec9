#pragma once

#include <QSize>

class QCheckBox;
class QDialog;
class QWidget;

namespace foundation {
class TJvXPButton;
}

// The pieces that the editor's two warning windows share.
namespace editor {

// "Atención...", no border icons, a fixed single border of the client size.
void SetUpAlertWindow(QDialog& window, QSize clientSize);
// "Aceptar" (object name "btnAceptar") on the page.
foundation::TJvXPButton* AcceptButton(QWidget& page);
// "No volver a mostrar" (object name "mostrarAdverntencia"), for the rest of the run.
QCheckBox* DontShowAgainBox(QWidget& page);
// Neither ticked away in this run nor switched off with the informational alerts.
bool AlertWanted(const QCheckBox& dontShowAgain);
void CentreOnScreen(QWidget& window);

}  // namespace editor
