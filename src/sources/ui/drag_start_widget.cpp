/*
 * Feeds Qt's mouse events to the TDragStart that the subclass supplies through Drag(). Press and
 * Move report by their result whether to act: a press may focus the parent, and a move may launch
 * the subclass's StartDrag. That call blocks for the whole drag.
 */
#include "sources/ui/drag_start_widget.h"

#include <QMouseEvent>

#include "foundation/ui/dialog_runner.h"
#include "sources/drag/drag_start.h"

namespace sources {

namespace {

TDragStart::TButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return TDragStart::TButton::Left;
  // Any button other than left and right, a side button for instance, counts as Middle.
  return button == Qt::RightButton ? TDragStart::TButton::Right : TDragStart::TButton::Middle;
}

platform::TPoint PointOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

void TDragStartWidget::mousePressEvent(QMouseEvent* event) {
  // Press comes first in the condition, so the drag state hears of the press even when there is no
  // parent.
  if (Drag().Press(ButtonOf(event->button()), PointOf(*event)) && parentWidget()) {
    // Enabled before the focus call, because a disabled widget does not take the focus.
    parentWidget()->setEnabled(true);
    parentWidget()->setFocus();
  }
}

void TDragStartWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!Drag().Move(PointOf(*event))) return;
  // An exception must not leave a Qt event handler, so a failed drag ends in a message box here.
  try {
    StartDrag();
  } catch (const std::exception& e) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(e.what()),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  }
}

void TDragStartWidget::mouseReleaseEvent(QMouseEvent*) { Drag().Release(); }

}  // namespace sources
