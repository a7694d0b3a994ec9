/*
 * Plays the mouse by sending Qt mouse events to the window under a screen point, so that Qt picks
 * the control that receives them. Click and ClickTab work out a point and end in ClickAt, which
 * does the sending. ClickTab first presses scroll arrows until the tab lies within the bar.
 */
#include "support/ui/pointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

void Send(QWindow& window, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  const QPointF local = window.mapFromGlobal(QPointF(global));
  QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
  QGuiApplication::sendEvent(&window, &event);
}

// The bar's scroll arrow toward the tab.
QToolButton* Arrow(QTabBar& bar, int index) {
  // A tab that passes the bar's far end lies forward, otherwise backward: in a bar 200 wide, a tab
  // whose right edge is at 260 needs the right arrow. Bars at the west or east side compare
  // heights instead.
  const QRect tab = TabPlace(bar, index);
  const bool across = bar.shape() == QTabBar::RoundedWest || bar.shape() == QTabBar::RoundedEast;
  Qt::ArrowType toward = tab.right() > bar.width() ? Qt::RightArrow : Qt::LeftArrow;
  if (across) toward = tab.bottom() > bar.height() ? Qt::DownArrow : Qt::UpArrow;
  for (QToolButton* arrow : bar.findChildren<QToolButton*>())
    if (arrow->isVisible() && arrow->arrowType() == toward) return arrow;
  return nullptr;
}

}  // namespace

void ClickAt(QPoint global, Qt::MouseButton button) {
  QWidget* target = QApplication::widgetAt(global);
  if (target == nullptr)
    throw std::runtime_error("nothing at (" + std::to_string(global.x()) + ", " +
                             std::to_string(global.y()) + ")");
  QWindow& window = *target->window()->windowHandle();
  Send(window, QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton);
  // The last argument is the state after the event: the press leaves the button held, the release
  // leaves none.
  Send(window, QEvent::MouseButtonPress, global, button, button);
  Send(window, QEvent::MouseButtonRelease, global, button, Qt::NoButton);
  QCoreApplication::processEvents();
}

void Click(const QWidget& control) { ClickAt(control.mapToGlobal(control.rect().center())); }

QRect TabPlace(const QTabBar& bar, int index) {
  QRect place = bar.tabRect(index);
  // Looked up by name, so the bar's class need not be known here; a bar without the method keeps
  // tabRect's answer.
  if (bar.metaObject()->indexOfMethod("rowTabRect(int)") >= 0)
    QMetaObject::invokeMethod(const_cast<QTabBar*>(&bar), "rowTabRect", Qt::DirectConnection,
                              Q_RETURN_ARG(QRect, place), Q_ARG(int, index));
  return place;
}

void ClickTab(QTabBar& bar, int index) {
  // The place is asked anew each round because a scroll moves it. The limit of count() rounds ends
  // the loop for a tab that never fits whole, such as one wider than the bar.
  for (int tries = 0; tries < bar.count() && !bar.rect().contains(TabPlace(bar, index)); ++tries) {
    QToolButton* arrow = Arrow(bar, index);
    if (arrow == nullptr) break;
    Click(*arrow);
  }
  ClickAt(bar.mapToGlobal(TabPlace(bar, index).center()));
}

}  // namespace testsupport
