/*
 * Sizes and centres a window within its screen's free area.
 */
#include "editor/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace editor {

void PlaceAtDesignedSize(QWidget& window, QSize designed) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return window.resize(designed);
  const QRect free = screen->availableGeometry();
  // Each side is cut on its own: 1200 x 900 on a free 1366 x 728 becomes 1200 x 728.
  QRect placed({}, designed.boundedTo(free.size()));
  placed.moveCenter(free.center());
  window.setGeometry(placed);
}

}  // namespace editor
