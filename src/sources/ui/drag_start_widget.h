#pragma once

#include <QWidget>

namespace sources {

class TDragStart;

// A toolbox control that starts a drag: a left press gives its parent the focus and arms the
// drag, which starts once the pointer has moved five pixels.
class TDragStartWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 protected:
  virtual TDragStart& Drag() = 0;
  // Runs the drag; returns when it has ended.
  virtual void StartDrag() = 0;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace sources
