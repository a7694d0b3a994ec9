/*
 * Rebuilds a combo box from an option list.
 */
#include "editor/ui/widgets/option_combo.h"

#include <QColor>
#include <QComboBox>
#include <QSignalBlocker>

namespace editor {

void TOptionCombo::Fill(QComboBox& box, const TOptionList& list) {
  const QSignalBlocker blocker(box);
  box.clear();
  for (const foundation::TV& item : list.Items()) {
    box.addItem(QString::fromStdString(item.Key));
    // Grey is only a colour here: the entry can still be selected.
    if (item.Unavailable) box.setItemData(box.count() - 1, QColor(Qt::gray), Qt::ForegroundRole);
  }
  // The choice is set last because adding entries to an empty box moves its current index.
  box.setCurrentIndex(list.ItemIndex());
}

}  // namespace editor
