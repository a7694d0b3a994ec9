#pragma once

#include <QAbstractScrollArea>
#include <functional>

namespace sources {

class TFrameEntradaSingle;
class TThumbnailViewer;

// The one widget that draws a browser's scroll box: every viewer on screen is painted from its
// cached cell, with its caption and use count; the rest cost nothing. Presses, releases and
// the pointer entering a cell go to the viewer under it.
class TThumbnailView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TThumbnailView(TFrameEntradaSingle& frame, QWidget* parent = nullptr);
  ~TThumbnailView() override;

  // A press on a draggable viewer that may start a drag.
  std::function<void(TThumbnailViewer&)> OnStartDrag;
  // The box has taken the view's new size.
  std::function<void()> OnResized;
  TFrameEntradaSingle& Frame() const { return FFrame; }
  // The viewer at a point of the viewport, nullptr where there is none.
  TThumbnailViewer* ViewerAt(const QPoint& point) const;
  // Brings the scroll bars in line with the box's content and position.
  void UpdateScrollRange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void PaintViewer(class QPainter& painter, TThumbnailViewer& viewer);

  TFrameEntradaSingle& FFrame;
  TThumbnailViewer* FUnderMouse = nullptr;
};

}  // namespace sources
