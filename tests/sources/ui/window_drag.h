#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWindow>

namespace sources {

// A drag of the data over a window, each event sent to the window as the window system sends
// it, so that Qt hands it to the widget under the point (and sends no more of a drag to a widget
// that refused its entry). Points are the window's own.
class TWindowDrag {
 public:
  TWindowDrag(QWindow& window, const QMimeData& data) : FWindow(window), FData(data) {}

  void Enter(QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &FData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&FWindow, &enter);
  }
  // Whether a drop there would be taken.
  bool Move(QPoint at) {
    QDragMoveEvent over(at, Qt::CopyAction, &FData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&FWindow, &over);
    return over.isAccepted();
  }
  void Drop(QPoint at) {
    QDropEvent drop(QPointF(at), Qt::CopyAction, &FData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&FWindow, &drop);
  }

 private:
  QWindow& FWindow;
  const QMimeData& FData;
};

}  // namespace sources
