#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/ui/dialog_runner.h"

namespace foundation {

// A dialog or message box that the script did not expect.
class EUnexpectedDialog : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The runner of tests, installed for its lifetime: each modal dialog is shown (without an event
// loop of its own) while the next queued answer runs, then hidden; each message box takes the
// next queued button. Every dialog and message met is recorded.
class TScriptedDialogRunner : public IDialogRunner {
 public:
  using TDialogAnswer = std::function<int(QDialog&)>;
  struct TMessage {
    QString Text;
    TMsgDlgType Type;
  };

  TScriptedDialogRunner();
  ~TScriptedDialogRunner() override;
  TScriptedDialogRunner(const TScriptedDialogRunner&) = delete;
  TScriptedDialogRunner& operator=(const TScriptedDialogRunner&) = delete;

  void AnswerDialog(TDialogAnswer answer);
  void AnswerMessage(QMessageBox::StandardButton button);

  int ExecModal(QDialog& dialog) override;
  QMessageBox::StandardButton MessageDlg(const QString& text, TMsgDlgType type,
                                         QMessageBox::StandardButtons buttons,
                                         QWidget* parent) override;

  // The object names of the dialogs shown, in order.
  std::vector<QString> ShownDialogs;
  std::vector<TMessage> ShownMessages;

 private:
  IDialogRunner* FPrevious;
  std::deque<TDialogAnswer> FDialogAnswers;
  std::deque<QMessageBox::StandardButton> FMessageAnswers;
};

}  // namespace foundation
