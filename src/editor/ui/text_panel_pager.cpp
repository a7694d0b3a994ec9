#include "editor/ui/text_panel_pager.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace editor {

QTabWidget* TextPanelPager(QWidget& owner, const char* name) {
  auto* pager = new QTabWidget(&owner);
  pager->setObjectName(name);
  for (QToolButton* scroll : pager->tabBar()->findChildren<QToolButton*>())
    scroll->setToolTip("Mas opciones");
  return pager;
}

}  // namespace editor
