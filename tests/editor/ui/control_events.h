#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace controltest {

inline QPixmap Filled(QColor color) {
  QPixmap picture(20, 10);
  picture.fill(color);
  return picture;
}

inline QRgb Colour(const QPixmap& picture) { return picture.toImage().pixel(5, 5); }

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos,
                      Qt::MouseButtons buttons = Qt::LeftButton) {
  QMouseEvent event(type, pos, widget.mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

inline void Press(QWidget& widget, QPoint pos) { SendMouse(widget, QEvent::MouseButtonPress, pos); }
inline void Release(QWidget& widget, QPoint pos) {
  SendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// What the user's pointer reaches at that point of the window: its deepest shown child there, or
// the window itself.
inline QWidget& Under(QWidget& window, QPoint point) {
  QWidget* child = window.childAt(point);
  return child ? *child : window;
}

// A press and a release of the left button at that point of the window, delivered to the widget
// under the pointer.
inline void PressAt(QWidget& window, QPoint point) {
  QWidget& target = Under(window, point);
  Press(target, target.mapFrom(&window, point));
}
inline void ClickAt(QWidget& window, QPoint point) {
  QWidget& target = Under(window, point);
  const QPoint local = target.mapFrom(&window, point);
  Press(target, local);
  Release(target, local);
}

// A click where the control shows on its window: whatever lies there gets it, so a control of
// no size or hidden behind another is never reached.
inline void ClickOn(QWidget& control, QPoint local) {
  QWidget& window = *control.window();
  ClickAt(window, control.mapTo(&window, local));
}
inline void ClickOn(QWidget& control) { ClickOn(control, control.rect().center()); }

inline void Enter(QWidget& widget) {
  QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&widget, &event);
}

inline void Leave(QWidget& widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(&widget, &event);
}

inline void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&widget, &press);
}

}  // namespace controltest
