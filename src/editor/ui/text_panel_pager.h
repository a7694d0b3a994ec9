#pragma once

class QTabWidget;
class QWidget;

namespace editor {

// The sub-pager of a text panel; its scroll buttons carry the hint "Mas opciones".
QTabWidget* TextPanelPager(QWidget& owner, const char* name);

}  // namespace editor
