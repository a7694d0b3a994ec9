/*
 * Draws a frame's viewers into one scrolling viewport and hands mouse events to the viewer under
 * the pointer. Viewers' bounds are in content coordinates and Qt's events in viewport coordinates;
 * the frame's scroll box, SB(), holds the offset between the two. SB() asks for repaints through
 * OnInvalidate, while scrolling and resizing write the new position and size back into it. A paint
 * draws what is ready and then passes the viewers still to be decoded to the queue.
 */
#include "sources/ui/thumbnail_view.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "foundation/ui/dialog_runner.h"
#include "platform/main_thread.h"
#include "platform/unhandled.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/thumbs/drag_object1.h"
#include "sources/thumbs/thumbnail_viewer.h"

namespace sources {

namespace {

// The caption's font: "Tahoma" nine pixels high; the use count in the badge's colour.
QFont CaptionFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(9);
  return font;
}

const QColor kUseCountColour(197, 222, 255);

// The QImage borrows the bitmap's pixels instead of copying them, so the bitmap must outlive it
// and keep its size meanwhile. Rows are read upwards in memory from row 0, four bytes a pixel with
// no padding.
QImage ImageOf(const platform::TBitmap32& bitmap) {
  return QImage(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                bitmap.Width() * 4, QImage::Format_ARGB32);
}

QRect RectOf(const platform::TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

TThumbnailView::TThumbnailView(TFrameEntradaSingle& frame, QWidget* parent)
    : QAbstractScrollArea(parent), FFrame(frame) {
  setObjectName(QStringLiteral("SB"));
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  FFrame.SB().OnInvalidate = [this](const platform::TRect& cell) {
    if (cell.IsEmpty()) {  // the layout changed
      UpdateScrollRange();
      viewport()->update();
    } else {
      // The cell comes in content coordinates: with ScrollY at 400, a cell whose top is 500 is
      // repainted at 100 in the viewport.
      viewport()->update(RectOf(cell).translated(-FFrame.SB().ScrollX(), -FFrame.SB().ScrollY()));
    }
  };
}

// The callback captures this view, so it may not stay in the scroll box after the view is gone.
// The frame must still be alive at this point.
TThumbnailView::~TThumbnailView() { FFrame.SB().OnInvalidate = nullptr; }

void TThumbnailView::UpdateScrollRange() {
  int bottom = 0;
  for (const auto& viewer : FFrame.GetViewers())
    if (viewer->Visible()) bottom = std::max(bottom, viewer->Top() + viewer->Height());
  QScrollBar* bar = verticalScrollBar();
  // With the lowest visible viewer ending at 1000 and a viewport 400 high, the range is 0 to 601;
  // content that fits gives 0 to 0. The range is set before the value because Qt clamps a value to
  // the current range.
  bar->setRange(0, std::max(0, bottom + 1 - viewport()->height()));
  bar->setPageStep(viewport()->height());
  bar->setValue(FFrame.SB().ScrollY());
  setVerticalScrollBarPolicy(FFrame.SB().VerticalBarVisible() ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
}

void TThumbnailView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), Qt::white);
  // The exposed area is moved into content coordinates so that it can be compared with the
  // viewers' bounds.
  const QRect exposed = event->rect().translated(FFrame.SB().ScrollX(), FFrame.SB().ScrollY());
  // Without a dispatcher (no event loop) no picture could come back: decode here.
  const bool decodeHere = platform::MainThreadDispatcher() == nullptr;
  for (const auto& viewer : FFrame.GetViewers()) {
    if (!viewer->OnScreen() || !RectOf(viewer->BoundsRect()).intersects(exposed)) continue;
    // An exception must not leave a Qt event handler, so the painting of a viewer runs inside
    // RunGuarded.
    platform::RunGuarded("TThumbnailView.paint",
                         [&] { PaintViewer(painter, *viewer, decodeHere); });
  }
  if (!decodeHere) FDecodes.Want(FFrame.ViewersToDecode());
}

void TThumbnailView::PaintViewer(QPainter& painter, TThumbnailViewer& viewer, bool decodeHere) {
  const QPoint origin(viewer.Left() - FFrame.SB().ScrollX(), viewer.Top() - FFrame.SB().ScrollY());
  // The QImage over the cell's pixels lasts only for this statement. The cell goes first because
  // the caption and the use count are drawn over it.
  painter.drawImage(origin, ImageOf(decodeHere ? viewer.Paint() : viewer.PaintDecoded()));
  const platform::TRect caption = viewer.CaptionRect();
  if (!caption.IsEmpty()) {
    painter.setFont(CaptionFont());
    painter.setPen(Qt::black);
    // CaptionRect is relative to the cell, so the cell's origin is added. Text wider than the box
    // is cut at its right end with an ellipsis.
    const QRect box = RectOf(caption).translated(origin);
    const QString text =
        QFontMetrics(painter.font())
            .elidedText(QString::fromStdString(viewer.CaptionText()), Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  if (viewer.ShowsBadge()) {
    QFont bold = CaptionFont();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(kUseCountColour);
    const platform::TPoint at = viewer.UseCountOrigin();
    painter.drawText(QRect(origin + QPoint(at.X, at.Y), QSize(40, 16)),
                     Qt::AlignLeft | Qt::AlignTop, QString::number(viewer.UseCount()));
  }
}

void TThumbnailView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The order matters: the scroll box takes its new client size, the frame then lays out for the
  // new width, and the scroll range is worked out last from the viewers' final positions. A
  // std::exception from the layout is shown, and the steps after it still run.
  FFrame.SB().SetClientSize(viewport()->width(), viewport()->height());
  try {
    FFrame.FrameResize(viewport()->width());
  } catch (const std::exception& e) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(e.what()),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  }
  if (OnResized) OnResized();
  UpdateScrollRange();
}

// The deltas are ignored: the bars' absolute values go to the scroll box and the whole viewport is
// repainted, so no pixels are shifted.
void TThumbnailView::scrollContentsBy(int, int) {
  FFrame.SB().SetScrollY(verticalScrollBar()->value());
  FFrame.SB().SetScrollX(horizontalScrollBar()->value());
  viewport()->update();
}

// Hidden viewers are skipped and the first match in the frame's order wins. The frame keeps
// ownership of the viewer returned.
TThumbnailViewer* TThumbnailView::ViewerAt(const QPoint& point) const {
  const QPoint content = point + QPoint(FFrame.SB().ScrollX(), FFrame.SB().ScrollY());
  for (const auto& viewer : FFrame.GetViewers())
    if (viewer->Visible() && RectOf(viewer->BoundsRect()).contains(content)) return viewer.get();
  return nullptr;
}

void TThumbnailView::mousePressEvent(QMouseEvent* event) {
  TThumbnailViewer* viewer = ViewerAt(event->position().toPoint());
  // The cast gives nullptr for a null pointer too, so a press beside the viewers also ends at the
  // next line.
  auto* drag = dynamic_cast<TDragObject1*>(viewer);
  if (drag == nullptr || event->button() != Qt::LeftButton) return;
  setFocus();
  // Viewport to content to cell: y 30 with ScrollY 400 and a cell top of 420 gives 10.
  const QPoint inCell = event->position().toPoint() +
                        QPoint(FFrame.SB().ScrollX(), FFrame.SB().ScrollY()) -
                        QPoint(drag->Left(), drag->Top());
  if (drag->MouseDown(inCell.x(), inCell.y()) == TDragObject1::TPress::prDrag && OnStartDrag)
    OnStartDrag(*drag);
}

void TThumbnailView::mouseReleaseEvent(QMouseEvent* event) {
  if (auto* drag = dynamic_cast<TDragObject1*>(ViewerAt(event->position().toPoint())))
    drag->MouseUp();
}

void TThumbnailView::mouseMoveEvent(QMouseEvent* event) {
  TThumbnailViewer* viewer = ViewerAt(event->position().toPoint());
  // Moves within one viewer stop here, so MouseEnter runs on entering and not at each move. Moving
  // to an empty spot clears the tooltip.
  if (viewer == FUnderMouse) return;
  FUnderMouse = viewer;
  if (viewer != nullptr) viewer->MouseEnter();
  viewport()->setToolTip(viewer != nullptr ? QString::fromStdString(viewer->Hint()) : QString());
}

}  // namespace sources
