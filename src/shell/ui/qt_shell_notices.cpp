/*
 * Puts the shell's notices on screen as message boxes and turns the button pressed into a yes or
 * no for the caller. The methods differ in text, icon and buttons, and share Show, which hands
 * them to the dialog runner.
 */
#include "shell/ui/qt_shell_notices.h"

#include <QString>

#include "foundation/ui/dialog_runner.h"

namespace shell {
namespace {

using foundation::TMsgDlgType;

// Reads the text as UTF-8. Callers that name no buttons get a lone Ok and may ignore the result.
QMessageBox::StandardButton Show(const std::string& text, TMsgDlgType type,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  return foundation::DialogRunner().MessageDlg(QString::fromStdString(text), type, buttons);
}

}  // namespace

void TQtShellNotices::Error(const std::string& text) { Show(text, TMsgDlgType::mtError); }

void TQtShellNotices::Information(const std::string& text) {
  Show(text, TMsgDlgType::mtInformation);
}

bool TQtShellNotices::Retry(const std::string& text) {
  // Only the Retry button gives true; any other result counts as giving up.
  return Show(text, TMsgDlgType::mtError, QMessageBox::Retry | QMessageBox::Cancel) ==
         QMessageBox::Retry;
}

bool TQtShellNotices::DamagedProject() {
  // Ok is the sole button offered, so this is an acknowledgement; a result other than Ok gives
  // false.
  return Show(
             "El archivo seleccionado contiene errores que deben ser reparados.\r\nComprueba tu "
             "proyecto después de la actualización.",
             TMsgDlgType::mtError) == QMessageBox::Ok;
}

bool TQtShellNotices::MissingTemplate() {
  // True means the customer agreed to try the download, which is left to the caller.
  return Show(
             "Estas intentando abrir un producto del \r\ncual no tienes las plantillas "
             "descargadas.\r\n¿Quieres intentar descargar el fichero \r\nrequerido?",
             TMsgDlgType::mtWarning, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TQtShellNotices::ProductWithdrawn() {
  Show("El producto ya no se encuentra en el catálogo.\r\nNo se puede descargar.\r\n",
       TMsgDlgType::mtWarning);
}

void TQtShellNotices::DistributorWithoutProducts(const std::string& url) {
  // The application name and url are inserted as they stand; the address is only shown, not
  // opened.
  Show(
      "El distribuidor a través del cual descargaste este programa ya no forma parte de la red "
      "comercial de " +
          FApplicationName +
          ", por lo que es necesario que la descargues nuevamente de alguno de nuestros "
          "distribuidores activos y la instales en tu ordenador.\r\nEscoge tu nuevo "
          "distribuidor a través de la web: " +
          url +
          "\r\nNo se perderán tus proyectos guardados hasta ahora, que podrás editar y "
          "encargar.",
      TMsgDlgType::mtWarning);
}

}  // namespace shell
