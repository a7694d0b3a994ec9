/*
 * Sends a spin edit an artificial mouse release, either at once or only while the fold alert is
 * visible.
 */
#include "editor/ui/widgets/spin_release.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "foundation/ui/form_alert_plec.h"

namespace editor {

void SendLeftRelease(QWidget& spin) {
  const QPointF at(spin.width() / 2.0, spin.height() / 2.0);
  QMouseEvent release(QEvent::MouseButtonRelease, at, spin.mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // The event is handled before sendEvent returns, so it can live on the stack.
  QApplication::sendEvent(&spin, &release);
}

void ReleaseBehindFoldAlert(QWidget& spin) {
  if (foundation::TFormAlertPlec::GetInstance().isVisible()) SendLeftRelease(spin);
}

}  // namespace editor
