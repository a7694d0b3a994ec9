/*
 * Turns the panels' messages into modal boxes, converting the UTF-8 text to a QString on the way.
 * ShowInformation and ShowMessage give the same box. Confirm is true for Yes alone, so any other
 * result counts as a refusal.
 */
#include "editor/ui/window/qt_editor_messages.h"

#include <QString>

#include "foundation/ui/dialog_runner.h"

namespace editor {

void TQtEditorMessages::ShowInformation(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

void TQtEditorMessages::ShowMessage(const std::string& text) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(text),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok);
}

bool TQtEditorMessages::Confirm(const std::string& text) {
  return foundation::DialogRunner().MessageDlg(
             QString::fromStdString(text), foundation::TMsgDlgType::mtConfirmation,
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace editor
