#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <string>

#include "flip_ui_events.h"

namespace pointertest {

// The widget a user's pointer meets at the control's point: the deepest child of the control's
// window there, as the window system delivers a click.
inline QWidget* UnderPointer(QWidget& control, QPoint at) {
  const QPoint global = control.mapToGlobal(at);
  QWidget* window = control.window();
  QWidget* under = window->childAt(window->mapFromGlobal(global));
  return under ? under : window;
}

inline void Send(QWidget& target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
  const QPoint local = target.mapFromGlobal(global);
  QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

// Whether a user can reach the control's point: on the screen, and the widget there is the
// control or one of its parts (not a sibling over it, not outside a parent that cuts it).
inline ::testing::AssertionResult Reachable(QWidget& control, QPoint at) {
  const std::string name = control.objectName().toStdString();
  if (!control.isVisible()) return ::testing::AssertionFailure() << name << " is not shown";
  const QPoint global = control.mapToGlobal(at);
  const QScreen* screen = control.screen();
  if (!screen || !screen->availableGeometry().contains(global))
    return ::testing::AssertionFailure() << name << " lies off the screen";
  QWidget* under = UnderPointer(control, at);
  if (under != &control && !control.isAncestorOf(under))
    return ::testing::AssertionFailure()
           << name << " is covered there by " << under->metaObject()->className() << " "
           << under->objectName().toStdString();
  return ::testing::AssertionSuccess();
}

// A left click at the control's point (its centre by default), delivered to the widget under
// the pointer.
inline void Click(QWidget& control, QPoint at = QPoint(-1, -1)) {
  if (at == QPoint(-1, -1)) at = control.rect().center();
  ASSERT_TRUE(Reachable(control, at));
  QWidget* under = UnderPointer(control, at);
  const QPoint global = control.mapToGlobal(at);
  Send(*under, QEvent::MouseButtonPress, global, Qt::LeftButton);
  Send(*under, QEvent::MouseButtonRelease, global, Qt::NoButton);
}

// A drag with the left button from one point of the control to another.
inline void Drag(QWidget& control, QPoint from, QPoint to) {
  ASSERT_TRUE(Reachable(control, from));
  QWidget* under = UnderPointer(control, from);
  Send(*under, QEvent::MouseButtonPress, control.mapToGlobal(from), Qt::LeftButton);
  Send(*under, QEvent::MouseMove, control.mapToGlobal(to), Qt::LeftButton);
  Send(*under, QEvent::MouseButtonRelease, control.mapToGlobal(to), Qt::NoButton);
}

// Opens the drop-down with a click and clicks its item of that text in the list that drops. A
// drop-down takes no release during the double-click time after it opens: the click is made
// again until the list closes on it.
inline void Choose(QComboBox& box, const QString& text) {
  Click(box);
  QAbstractItemView& list = *box.view();
  const int row = box.findText(text);
  ASSERT_GE(row, 0) << text.toStdString();
  ASSERT_TRUE(list.isVisible()) << "the list drops down";
  fliptest::Pump(QApplication::doubleClickInterval());
  for (int attempt = 0; attempt < 50 && list.isVisible(); ++attempt) {
    const QRect item = list.visualRect(box.model()->index(row, box.modelColumn()));
    Click(*list.viewport(), item.center());
    fliptest::Pump(100);
  }
  EXPECT_FALSE(list.isVisible()) << "the list takes the click";
}

}  // namespace pointertest
