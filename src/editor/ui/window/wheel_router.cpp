/*
 * Catches the wheel events of a window and its descendants with an application-wide filter and
 * turns them into scroll bar steps on the browser under the pointer. The browser list is asked for
 * anew at each lookup, so it may change while the router lives.
 */
#include "editor/ui/window/wheel_router.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>

namespace editor {

TWheelRouter::TWheelRouter(QWidget& window, TBrowsers browsers)
    : QObject(&window), FWindow(window), FBrowsers(std::move(browsers)) {
  qApp->installEventFilter(this);
}

TWheelRouter::~TWheelRouter() { qApp->removeEventFilter(this); }

QAbstractScrollArea* TWheelRouter::BrowserAt(const QPoint& globalPosition) const {
  QWidget* under = QApplication::widgetAt(globalPosition);
  if (!under) return nullptr;
  // A scroll area's viewport is its direct child, so a pointer over the content matches; a widget
  // nested deeper does not.
  for (QAbstractScrollArea* browser : FBrowsers())
    if (browser && (under == browser || under->parentWidget() == browser)) return browser;
  return nullptr;
}

bool TWheelRouter::Route(const QWheelEvent& event) const {
  // Where the pointer is now, not where the event says it was.
  QAbstractScrollArea* browser = BrowserAt(QCursor::pos());
  if (!browser) return false;
  const bool sideways = event.modifiers() & Qt::ShiftModifier;
  QScrollBar* bar = sideways ? browser->horizontalScrollBar() : browser->verticalScrollBar();
  const QPoint delta = event.angleDelta();
  // Only the sign of the turn counts: y = 120 at three lines per notch gives three single steps
  // back, towards the top.
  const int turn = delta.y() != 0 ? delta.y() : delta.x();
  const auto step =
      turn <= 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
  for (int line = 0; line < QApplication::wheelScrollLines(); ++line) bar->triggerAction(step);
  return true;
}

bool TWheelRouter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
      (watched == &FWindow || FWindow.isAncestorOf(static_cast<QWidget*>(watched))))
    return Route(*static_cast<QWheelEvent*>(event));
  return QObject::eventFilter(watched, event);
}

}  // namespace editor
