/*
 * Supplies the shared setup of warning windows: frame, button, check box, the test whether to show
 * them, and centring.
 */
#include "editor/ui/window/alert_window_frame.h"

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"

namespace editor {

void SetUpAlertWindow(QDialog& window, QSize clientSize) {
  window.setWindowTitle(QStringLiteral("Atención..."));
  // CustomizeWindowHint drops the default title bar buttons, and only the title is asked for
  // again.
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  window.setFixedSize(clientSize);
}

foundation::TJvXPButton* AcceptButton(QWidget& page) {
  auto* button = foundation::NamedControl(new foundation::TJvXPButton(&page), "btnAceptar");
  button->setText(QStringLiteral("Aceptar"));
  button->setFixedSize(129, 32);
  return button;
}

QCheckBox* DontShowAgainBox(QWidget& page) {
  return foundation::NamedControl(new QCheckBox(QStringLiteral("No volver a mostrar"), &page),
                                  "mostrarAdverntencia");
}

bool AlertWanted(const QCheckBox& dontShowAgain) {
  return !dontShowAgain.isChecked() &&
         foundation::TDirsAndFilesConfig::GetInstance().GetAlertsEnabled();
}

void CentreOnScreen(QWidget& window) {
  // The window needs its final size first. On a free area of 1920 x 1040 at the origin, a 400 x
  // 200 window goes to (760, 420); without a screen it stays where it is.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace editor
