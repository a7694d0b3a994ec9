#include "foundation/ui/titlebar.h"

#include <QWidget>

namespace foundation {

TTitlebar::TTitlebar(QWidget& owner) : QObject(&owner), FOwner(owner) {
  setObjectName(QStringLiteral("Titlebar1"));
}

void TTitlebar::SetVisible(bool value) {
  if (value)
    ShowCaption();
  else
    HideCaption();
  FVisible = value;
}

// Tool windows and windows that are already frameless keep their frame.
void TTitlebar::HideCaption() {
  const Qt::WindowFlags flags = FOwner.windowFlags();
  if (flags.testFlag(Qt::FramelessWindowHint) || (flags & Qt::WindowType_Mask) == Qt::Tool) return;
  SetFrameless(true);
}

void TTitlebar::ShowCaption() {
  if (FVisible || !FOwner.windowFlags().testFlag(Qt::FramelessWindowHint)) return;
  SetFrameless(false);
}

// Changing the flags hides a shown window: show it again where it was.
void TTitlebar::SetFrameless(bool frameless) {
  const bool shown = FOwner.isVisible();
  const QRect geometry = FOwner.geometry();
  FOwner.setWindowFlag(Qt::FramelessWindowHint, frameless);
  if (shown) {
    FOwner.setGeometry(geometry);
    FOwner.show();
  }
}

}  // namespace foundation
