/*
 * Hands wheel turns made over the drop-down to the active window, so that QComboBox does not
 * change its selection.
 */
#include "editor/ui/composition/sp_skin_combo_box_ex_tarvo.h"

#include <QApplication>
#include <QWheelEvent>

namespace editor {

TspSkinComboBoxExTarvo::TspSkinComboBoxExTarvo(QWidget* parent) : QComboBox(parent) {}

void TspSkinComboBoxExTarvo::wheelEvent(QWheelEvent* event) {
  // Accepted even without an active window, so that Qt does not also offer the turn to the parent
  // widgets.
  event->accept();
  QWidget* active = QApplication::activeWindow();
  if (!active) return;
  QWheelEvent forwarded(event->position(), event->globalPosition(), event->pixelDelta(),
                        event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                        event->inverted());
  QApplication::sendEvent(active, &forwarded);
}

}  // namespace editor
