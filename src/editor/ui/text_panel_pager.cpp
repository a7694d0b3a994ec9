/*
 * Builds the parts of a text panel: a named tab widget, and a layout with that pager above a row
 * holding the colour button and its lamp.
 */
#include "editor/ui/text_panel_pager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace editor {

QTabWidget* TextPanelPager(QWidget& owner, const char* name) {
  auto* pager = new QTabWidget(&owner);
  pager->setObjectName(name);
  // The tab bar creates its scroll buttons itself, so they are looked up among its children.
  for (QToolButton* scroll : pager->tabBar()->findChildren<QToolButton*>())
    scroll->setToolTip("Mas opciones");
  return pager;
}

QPushButton* LayOutTextPanel(QWidget& panel, QTabWidget* pager, const char* colorButtonName,
                             QWidget* colorLamp) {
  auto* colorButton = new QPushButton("Color del texto", &panel);
  colorButton->setObjectName(colorButtonName);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(colorButton);
  colorRow->addWidget(colorLamp);
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pager);
  // The row has no parent until this call, which hands it to the panel's layout and its widgets to
  // the panel.
  layout->addLayout(colorRow);
  return colorButton;
}

}  // namespace editor
