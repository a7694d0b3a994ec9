/*
 * Shows the composition wizards' notices, errors and yes/no questions through
 * foundation::DialogRunner(), with the wizards' std::string texts read as UTF-8.
 */
#include "editor/ui/composition/qt_wizard_dialogs.h"

#include <QString>

#include "foundation/ui/dialog_runner.h"

namespace editor {

void TQtWizardDialogs::ShowInformation(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

void TQtWizardDialogs::ShowError(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtError, QMessageBox::Ok);
}

// True for Yes alone; any other result of MessageDlg counts as a No.
bool TQtWizardDialogs::AskInformation(const std::string& text) {
  return foundation::DialogRunner().MessageDlg(
             QString::fromStdString(text), foundation::TMsgDlgType::mtInformation,
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace editor
