/*
 * Pushes or pops a wait cursor on Qt's override stack, so calls must pair up.
 */
#include "sources/ui/busy_cursor.h"

#include <QApplication>

namespace sources {

void ShowBusyCursor(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace sources
