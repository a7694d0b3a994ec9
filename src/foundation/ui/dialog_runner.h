#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace foundation {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Every modal dialog and message box of the program goes through the runner in use: the Qt one
// in the program, a scripted one in tests (scripted_dialog_runner.h).
class IDialogRunner {
 public:
  virtual ~IDialogRunner() = default;
  // Shows the dialog modally and returns its result (QDialog::Accepted for OK).
  virtual int ExecModal(QDialog& dialog) = 0;
  // A message box with the given buttons; returns the button chosen.
  virtual QMessageBox::StandardButton MessageDlg(const QString& text, TMsgDlgType type,
                                                 QMessageBox::StandardButtons buttons,
                                                 QWidget* parent = nullptr) = 0;
};

// The runner in use: the Qt one unless another is installed.
IDialogRunner& DialogRunner();
// Installs runner (nullptr: the Qt one) and returns the previous one (nullptr for the Qt one).
IDialogRunner* SetDialogRunner(IDialogRunner* runner);

}  // namespace foundation
