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
