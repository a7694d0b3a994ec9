#include "foundation/ui/row_tab_widget.h"

#include "foundation/ui/row_tab_bar.h"

namespace foundation {

TRowTabWidget::TRowTabWidget(QWidget* parent) : QTabWidget(parent), FBar(new TRowTabBar(this)) {
  setTabBar(FBar);
}

void TRowTabWidget::resizeEvent(QResizeEvent* event) {
  // The rows follow the width: the bar's height is asked again before the pages are placed.
  FBar->updateGeometry();
  QTabWidget::resizeEvent(event);
}

}  // namespace foundation
