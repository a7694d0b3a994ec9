#include "foundation/ui/error_display.h"

#include <exception>
#include <iostream>

#include "foundation/ui/dialog_runner.h"
#include "platform/unhandled.h"

namespace foundation {

TErrorDisplay::TErrorDisplay() {
  platform::SetExceptionReporter(
      [this](const std::string& where, const std::string& message) { Report(where, message); });
}

TErrorDisplay::~TErrorDisplay() { platform::SetExceptionReporter(nullptr); }

// Any thread: the box waits for the event loop, so that the reporter returns at once.
void TErrorDisplay::Report(const std::string& where, const std::string& message) {
  std::cerr << where << ": " << message << std::endl;
  QMetaObject::invokeMethod(
      this, [this, text = QString::fromStdString(message)] { Show(text); }, Qt::QueuedConnection);
}

// A box that fails is written down, not reported again: that would show it once more.
void TErrorDisplay::Show(const QString& message) {
  if (FShowing) return;
  FShowing = true;
  try {
    DialogRunner().MessageDlg(message, TMsgDlgType::mtError, QMessageBox::Ok);
  } catch (const std::exception& error) {
    std::cerr << "TErrorDisplay.Show: " << error.what() << std::endl;
  }
  FShowing = false;
}

}  // namespace foundation
