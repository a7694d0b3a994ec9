/*
 * Tells the user that a window is not available, in an information message that joins
 * kNotAvailable and the window's name.
 */
#include "shell/ui/pending_windows.h"

#include "foundation/ui/dialog_runner.h"

namespace shell {

void TPendingWindows::Tell(const std::string& window) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(kNotAvailable + window),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

}  // namespace shell
