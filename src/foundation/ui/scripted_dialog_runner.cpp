/*
 * Answers modal dialogs and message boxes from two separate queues, each used first in, first out,
 * so only the order within a kind matters. Whatever appears is recorded before its queue is
 * checked, so an unexpected one is in the record too.
 */
#include "foundation/ui/scripted_dialog_runner.h"

#include <QDialog>
#include <utility>

namespace foundation {

TScriptedDialogRunner::TScriptedDialogRunner() : FPrevious(SetDialogRunner(this)) {}

// Puts back the runner found at construction, so nested runners must end in reverse order.
TScriptedDialogRunner::~TScriptedDialogRunner() { SetDialogRunner(FPrevious); }

void TScriptedDialogRunner::AnswerDialog(TDialogAnswer answer) {
  FDialogAnswers.push_back(std::move(answer));
}

void TScriptedDialogRunner::AnswerMessage(QMessageBox::StandardButton button) {
  FMessageAnswers.push_back(button);
}

int TScriptedDialogRunner::ExecModal(QDialog& dialog) {
  ShownDialogs.push_back(dialog.objectName());
  if (FDialogAnswers.empty())
    throw EUnexpectedDialog("Unexpected dialog " + dialog.objectName().toStdString());
  // Taken off the queue before it runs, so an answer that opens another dialog gets the next one.
  TDialogAnswer answer = std::move(FDialogAnswers.front());
  FDialogAnswers.pop_front();
  dialog.show();
  const int result = answer(dialog);
  dialog.hide();
  return result;
}

QMessageBox::StandardButton TScriptedDialogRunner::MessageDlg(const QString& text, TMsgDlgType type,
                                                              QMessageBox::StandardButtons,
                                                              QWidget*) {
  ShownMessages.push_back({text, type});
  if (FMessageAnswers.empty()) throw EUnexpectedDialog("Unexpected message " + text.toStdString());
  const QMessageBox::StandardButton button = FMessageAnswers.front();
  FMessageAnswers.pop_front();
  return button;
}

}  // namespace foundation
