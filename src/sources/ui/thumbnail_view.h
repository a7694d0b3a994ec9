#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "sources/thumbs/thumbnail_decode_queue.h"

namespace sources {

class TFrameEntradaSingle;
class TThumbnailViewer;

// The one widget that draws a browser's scroll box: every viewer on screen is painted from its
// cached cell, with its caption and use count; the rest cost nothing. A cell shows its frame and
// caption at once; the pictures of the cells on screen, then of the next page, are decoded on
// the worker pool and each cell is painted again when its picture arrives. Presses, releases and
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
  void PaintViewer(class QPainter& painter, TThumbnailViewer& viewer, bool decodeHere);

  TFrameEntradaSingle& FFrame;
  TThumbnailDecodeQueue FDecodes;
  TThumbnailViewer* FUnderMouse = nullptr;
};

}  // namespace sources
