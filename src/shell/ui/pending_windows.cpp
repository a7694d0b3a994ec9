#include "shell/ui/pending_windows.h"

#include <QTimer>

#include "foundation/ui/dialog_runner.h"
#include "platform/unhandled.h"

namespace shell {

void TPendingWindows::Tell(const std::string& window) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(kNotAvailable + window),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

void TPendingWindows::ShowAndRaise() {
  Tell("abrir un proyecto guardado");
  // The controller hides the start page after this call: back only once it has.
  QTimer::singleShot(0, [this] {
    platform::RunGuarded("TFrmOpenProject.Back", [&] {
      if (IOpenProjectWindow::OnChoice) IOpenProjectWindow::OnChoice(1);
    });
  });
}

void TPendingWindows::OpenProject(bool, const std::filesystem::path&) {
  throw std::runtime_error("el editor todavía no está disponible");
}

}  // namespace shell
