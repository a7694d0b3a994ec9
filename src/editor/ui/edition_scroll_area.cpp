#include "editor/ui/edition_scroll_area.h"

#include <QEvent>

namespace editor {

TEditionScrollArea::TEditionScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
}

// The editor's own wish, each time it is asked: the base class keeps the first one.
QSize TEditionScrollArea::sizeHint() const { return widget() ? widget()->sizeHint() : QSize(0, 0); }

QSize TEditionScrollArea::minimumSizeHint() const { return {0, 0}; }

// The editor laid out for another shape asks for another width.
bool TEditionScrollArea::eventFilter(QObject* watched, QEvent* event) {
  const bool result = QScrollArea::eventFilter(watched, event);
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    if (OnWishChanged) OnWishChanged();
  }
  return result;
}

}  // namespace editor
