/*
 * Puts the editor window's notices and questions to the user through the shared dialog runner.
 * Notices have a single OK button, while questions translate the button pressed into the caller's
 * own terms, so that no Qt type reaches the caller.
 */
#include "editor/ui/window/qt_editor_prompts.h"

#include <QString>

#include "foundation/ui/dialog_runner.h"

namespace editor {

using foundation::DialogRunner;
using foundation::TMsgDlgType;

void TQtEditorPrompts::ShowInformation(const std::string& text) {
  DialogRunner().MessageDlg(QString::fromStdString(text), TMsgDlgType::mtInformation,
                            QMessageBox::Ok);
}

void TQtEditorPrompts::ShowError(const std::string& text) {
  DialogRunner().MessageDlg(QString::fromStdString(text), TMsgDlgType::mtError, QMessageBox::Ok);
}

IEditorPrompts::TAnswer TQtEditorPrompts::Ask(const std::string& text, bool withCancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  switch (DialogRunner().MessageDlg(QString::fromStdString(text), TMsgDlgType::mtConfirmation,
                                    buttons)) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    // Any result but Yes or No lands here, so callers should handle Cancel even when withCancel is
    // false.
    default:
      return TAnswer::Cancel;
  }
}

bool TQtEditorPrompts::AskAfterError(const std::string& text) {
  // Shows a question with the error icon; true for Yes alone.
  return DialogRunner().MessageDlg(QString::fromStdString(text), TMsgDlgType::mtError,
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace editor
