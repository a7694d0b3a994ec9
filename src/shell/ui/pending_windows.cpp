#include "shell/ui/pending_windows.h"

#include <QTimer>

#include "foundation/ui/dialog_runner.h"
#include "platform/unhandled.h"

namespace shell {

void TPendingWindows::Tell(const std::string& window) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(kNotAvailable + window),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

void TPendingWindows::ShowCatalog(const std::string& category, const TCategoryList&) {
  Tell("catálogo de " + category);
  QTimer::singleShot(0, [this] {
    platform::RunGuarded("TFormSelProds.Back", [&] {
      if (OnSelectionDone) OnSelectionDone(1, false);
    });
  });
}

void TPendingWindows::OpenProject(bool, const std::filesystem::path&) {
  throw std::runtime_error("el editor todavía no está disponible");
}

}  // namespace shell
