#pragma once

class QPushButton;
class QTabWidget;
class QWidget;

namespace editor {

// The sub-pager of a text panel; its scroll buttons carry the hint "Mas opciones".
QTabWidget* TextPanelPager(QWidget& owner, const char* name);
// Lays a text panel out: its pager above the "Color del texto" button and the colour lamp.
// Returns the button.
QPushButton* LayOutTextPanel(QWidget& panel, QTabWidget* pager, const char* colorButtonName,
                             QWidget* colorLamp);

}  // namespace editor
