/*
 * Turns the wizard controller's notices into modal windows and their results into plain yes or no
 * answers. Simple texts go through one helper to the dialog runner's message box, while the fixed
 * notices use the shared TShellNotice windows.
 */
#include "shell/ui/widgets/qt_shell_notices.h"

#include <QString>

#include "foundation/ui/dialog_runner.h"
#include "shell/ui/start/frm_error_distrib.h"
#include "shell/ui/widgets/shell_notice.h"

namespace shell {
namespace {

using foundation::TMsgDlgType;

QMessageBox::StandardButton Show(const std::string& text, TMsgDlgType type,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  return foundation::DialogRunner().MessageDlg(QString::fromStdString(text), type, buttons);
}

}  // namespace

void TQtShellNotices::Error(const std::string& text) { Show(text, TMsgDlgType::mtError); }

void TQtShellNotices::Information(const std::string& text) {
  Show(text, TMsgDlgType::mtInformation);
}

// Any result other than the retry button counts as giving up.
bool TQtShellNotices::Retry(const std::string& text) {
  return Show(text, TMsgDlgType::mtError, QMessageBox::Retry | QMessageBox::Cancel) ==
         QMessageBox::Retry;
}

bool TQtShellNotices::DamagedProject() {
  return TShellNotice::AlertIntegrity().ShowModal() == TShellNotice::kOk;
}

bool TQtShellNotices::MissingTemplate() {
  // A positive height replaces the notice's initial one before it is shown.
  return TShellNotice::AlertNoNVC().ShowModal(TShellNotice::kNoNVCHeight) == TShellNotice::kOk;
}

// This notice has no cancel button, so its result is dropped.
void TQtShellNotices::ProductWithdrawn() {
  TShellNotice::AlertNoNVC2().ShowModal(TShellNotice::kNoNVC2Height);
}

void TQtShellNotices::DistributorWithoutProducts(const std::string& url) {
  TFrmErrorDistrib::GetInstance(FApplicationName).Execute(url);
}

}  // namespace shell
