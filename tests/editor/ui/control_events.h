#pragma once

#include <QtTest/qtestspontaneevent.h>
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

// A left button event as the window system delivers it: Qt then also gives the focus to the
// control that takes it by a click.
inline void SendFromWindowSystem(QWidget& widget, QEvent::Type type, QPoint pos,
                                 Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, widget.mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&event);
  // sendEvent would take the mark off again.
  QApplication::instance()->notify(&widget, &event);
}

// A press and a release of the left button at that point of the window, delivered to the widget
// under the pointer.
inline void PressAt(QWidget& window, QPoint point) {
  QWidget& target = Under(window, point);
  SendFromWindowSystem(target, QEvent::MouseButtonPress, target.mapFrom(&window, point),
                       Qt::LeftButton);
}
inline void ClickAt(QWidget& window, QPoint point) {
  QWidget& target = Under(window, point);
  const QPoint local = target.mapFrom(&window, point);
  SendFromWindowSystem(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
  SendFromWindowSystem(target, QEvent::MouseButtonRelease, local, Qt::NoButton);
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
