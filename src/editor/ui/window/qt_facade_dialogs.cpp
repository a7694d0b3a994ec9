/*
 * Shows the facade's errors and questions as message boxes through the shared dialog runner; a
 * question yields true for Yes alone, and any other result is a no.
 */
#include "editor/ui/window/qt_facade_dialogs.h"

#include <QString>

#include "foundation/ui/dialog_runner.h"

namespace editor {

void TQtFacadeDialogs::ShowError(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtError, QMessageBox::Ok);
}

bool TQtFacadeDialogs::AskYesNo(const std::string& text) {
  return foundation::DialogRunner().MessageDlg(
             QString::fromStdString(text), foundation::TMsgDlgType::mtConfirmation,
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace editor
