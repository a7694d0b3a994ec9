#include "editor/ui/properties/spin_edit_typing.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>

namespace editor {

TSpinEditTyping::TSpinEditTyping(QSpinBox& edit) : QObject(&edit), FEdit(edit) {
  FEdit.setKeyboardTracking(false);
  FEdit.installEventFilter(this);
  FRemembered = FEdit.value();
}

bool TSpinEditTyping::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &FEdit) return false;
  if (event->type() == QEvent::FocusIn) Remember(FEdit.value());
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Typed text is not applied yet: the shape still has the value whenever the editor does.
    FEdit.setValue(FRemembered);
    FEdit.selectAll();
    return true;
  }
  return false;
}

}  // namespace editor
