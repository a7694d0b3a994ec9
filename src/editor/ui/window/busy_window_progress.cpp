#include "editor/ui/window/busy_window_progress.h"

#include <QWidget>

namespace editor {

void TBusyWindowProgress::Show() {
  QWidget* window = FWidget.window();
  // A window disabled by someone else stays theirs to give back.
  if (FDisabled == nullptr && window->isEnabled()) {
    window->setEnabled(false);
    FDisabled = window;
  }
  FProgress.Show();
}

void TBusyWindowProgress::Hide() {
  FProgress.Hide();
  if (FDisabled != nullptr) FDisabled->setEnabled(true);
  FDisabled = nullptr;
}

}  // namespace editor
