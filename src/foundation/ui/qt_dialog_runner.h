#pragma once

#include "foundation/ui/dialog_runner.h"

namespace foundation {

// Modal dialogs in their own event loop; message boxes with the skin's Spanish captions and
// button texts.
class TQtDialogRunner : public IDialogRunner {
 public:
  int ExecModal(QDialog& dialog) override;
  QMessageBox::StandardButton MessageDlg(const QString& text, TMsgDlgType type,
                                         QMessageBox::StandardButtons buttons,
                                         QWidget* parent) override;
};

}  // namespace foundation
