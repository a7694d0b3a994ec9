#include "shell/ui/pending_windows.h"

#include "foundation/ui/dialog_runner.h"

namespace shell {

void TPendingWindows::Tell(const std::string& window) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(kNotAvailable + window),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

void TPendingWindows::OpenProject(bool, const std::filesystem::path&) {
  throw std::runtime_error("el editor todavía no está disponible");
}

}  // namespace shell
