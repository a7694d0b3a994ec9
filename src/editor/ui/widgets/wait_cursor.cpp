/*
 * Ties a wait cursor to an object's lifetime.
 */
#include "editor/ui/widgets/wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace editor {

TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

bool TWaitCursor::Busy() {
  // Qt stacks override cursors and returns the top one, or null when there is none.
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace editor
