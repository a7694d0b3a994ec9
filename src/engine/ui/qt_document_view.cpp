/*
 * Shows a document in a Qt scroll area and passes input between the two. Qt's mouse, key, scroll
 * and resize events become calls on the document, which answers through the window interface with
 * repaints, scroll bar states, cursors and focus. Painting uses two bitmaps: FView holds the page
 * and is redrawn only when FContentDirty is set, while FFrame is that page with selection handles
 * and drag overlay on top. The document is held by reference and must outlive the view, whose
 * destructor detaches itself from it.
 */
#include "engine/ui/qt_document_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "engine/ui/qt_mouse_input.h"
#include "engine/ui/qt_ruler_widget.h"
#include "engine/ui/qt_screen_cursors.h"
#include "platform/color.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace engine {

namespace {

// Qt's key codes as the platform's virtual keys; 0 for keys without one.
uint16_t VirtualKey(int key) {
  // Qt gives letters and digits their ASCII codes, which are also the virtual key codes, so A
  // stays 65.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<uint16_t>(key);
  // F1 is 112 and the rest follow in order, so F5 becomes 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(112 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return vkBack;
    case Qt::Key_Tab:
      return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Escape:
      return vkEscape;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_End:
      return vkEnd;
    case Qt::Key_Home:
      return vkHome;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    case Qt::Key_Delete:
      return vkDelete;
    default:
      return 0;
  }
}

QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

QColor QColorOf(platform::TColor color) {
  return QColor::fromRgba(platform::ColorToColor32(color));
}

}  // namespace

TQtDocumentView::TQtDocumentView(TdtpDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), FDocument(document) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // Qt need not erase the viewport before a paint, since the frame drawn there is as large as the
  // viewport.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  const auto forward = [this](TScrollBarKind kind) {
    return [this, kind](int value) {
      // Values set by ApplyBar come from the document itself; sending them back would scroll it
      // again in the middle of the update.
      if (FSyncingBars) return;
      platform::RunGuarded("document scroll",
                           [&] { FDocument.ScrollMessage(kind, scPosition, value); });
    };
  };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, forward(sbHorizontal));
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, forward(sbVertical));
  // Only asks for a repaint and leaves FContentDirty alone, so handles and drag marks can change
  // without the page being drawn again.
  FDocument.OnOverlayChanged = [this](TdtpDocument*) { viewport()->update(); };
  FDocument.OnHintChanged = [this](TdtpDocument*) { ShowHint(); };
  // Only noted here; mouseMoveEvent starts the drag once the document's own mouse handling has
  // returned.
  FDocument.OnDragOut = [this](TdtpDocument*) { FDragOutPending = true; };
  BorderStyleChanged();
  FDocument.SetParent(this);
  ReportSize();
}

// The callbacks capture this view, so they are cleared before it goes. The rulers are taken off
// the document first, while it still has its parent.
TQtDocumentView::~TQtDocumentView() {
  SetRulersVisible(false);
  FDocument.OnOverlayChanged = nullptr;
  FDocument.OnHintChanged = nullptr;
  FDocument.OnDragOut = nullptr;
  platform::RunGuarded("document view", [this] { FDocument.SetParent(nullptr); });
}

// --- rulers ---

void TQtDocumentView::SetRulersVisible(bool visible) {
  // FRulerTop also serves as the record of whether the rulers are shown, so repeating the current
  // state does nothing.
  if (visible == (FRulerTop != nullptr)) return;
  if (!visible) {
    // The document lets go of the rulers before they are destroyed, and the widgets built on them
    // are deleted before the rulers themselves.
    FDocument.SetRulerTop(nullptr);
    FDocument.SetRulerLeft(nullptr);
    FDocument.SetRulerCorner(nullptr);
    delete FRulerTopWidget;
    delete FRulerLeftWidget;
    delete FRulerCornerWidget;
    FRulerTop.reset();
    FRulerLeft.reset();
    FRulerCorner.reset();
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  FRulerTop = std::make_unique<TRsRuler>();
  FRulerLeft = std::make_unique<TRsRuler>();
  FRulerLeft->SetDirection(rdLeft);
  FRulerCorner = std::make_unique<TRsRulerCorner>();
  for (TRsRuler* ruler : {FRulerTop.get(), FRulerLeft.get()}) ruler->SetHairLine(true);
  FRulerTopWidget = new TQtRulerWidget(*FRulerTop, this);
  FRulerLeftWidget = new TQtRulerWidget(*FRulerLeft, this);
  FRulerCornerWidget = new TQtRulerWidget(*FRulerCorner, this);
  // New margins resize the viewport, which can call LayoutRulers through resizeEvent, so all three
  // widgets must exist by now. When hiding, FRulerTop is already null at that point and
  // LayoutRulers returns at once.
  setViewportMargins(FRulerLeft->Width(), FRulerTop->Height(), 0, 0);
  LayoutRulers();
  for (QWidget* widget :
       {FRulerTopWidget.data(), FRulerLeftWidget.data(), FRulerCornerWidget.data()})
    widget->show();
  FDocument.SetRulerTop(FRulerTop.get());
  FDocument.SetRulerLeft(FRulerLeft.get());
  FDocument.SetRulerCorner(FRulerCorner.get());
}

// Places the rulers in the margins around the viewport. With rulers 20 thick and an 800 x 600
// viewport at (20, 20), the top one gets (20, 0) and 800 x 20, the left one (0, 20) and 20 x 600,
// the corner (0, 0) and 20 x 20.
void TQtDocumentView::LayoutRulers() {
  if (!FRulerTop) return;
  const QRect client = viewport()->geometry();
  const int top = FRulerTop->Height(), left = FRulerLeft->Width();
  FRulerTopWidget->setGeometry(client.left(), client.top() - top, client.width(), top);
  FRulerLeftWidget->setGeometry(client.left() - left, client.top(), left, client.height());
  FRulerCornerWidget->setGeometry(client.left() - left, client.top() - top, left, top);
}

// --- the window interface ---

void TQtDocumentView::Invalidate() {
  FContentDirty = true;
  viewport()->update();
}

// Limits what Qt puts on the screen, not what is drawn: the next paint still has the document
// paint the whole of FView.
void TQtDocumentView::InvalidateRect(const platform::TRect& rect) {
  FContentDirty = true;
  viewport()->update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// The old pixels are not shifted; the whole page is painted again at its new position.
void TQtDocumentView::ScrollContents(int /*dx*/, int /*dy*/) { Invalidate(); }

void TQtDocumentView::ApplyBar(QScrollBar& bar, const TScrollBarState& state,
                               Qt::Orientation orientation) {
  // A Qt bar's maximum is the last start position of the page, not the end of the content: Min 0,
  // Max 1000 and Page 300 give 0 to 700. When the page is larger than the content, the range
  // shrinks to Min alone.
  bar.setRange(state.Min, std::max(state.Min, state.Max - state.Page));
  bar.setPageStep(state.Page);
  bar.setValue(state.Position);
  bar.setEnabled(state.Enabled());
  // Qt's automatic policy is not used, so the document alone decides whether a bar is visible.
  const Qt::ScrollBarPolicy policy = state.Visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (orientation == Qt::Horizontal)
    setHorizontalScrollBarPolicy(policy);
  else
    setVerticalScrollBarPolicy(policy);
}

void TQtDocumentView::ScrollBarsChanged() {
  // setRange and setValue can both emit valueChanged, so the flag covers both bars' updates.
  FSyncingBars = true;
  ApplyBar(*horizontalScrollBar(), FDocument.HorzScrollBar(), Qt::Horizontal);
  ApplyBar(*verticalScrollBar(), FDocument.VertScrollBar(), Qt::Vertical);
  FSyncingBars = false;
  // A bar that appeared or went away changed the client area at once.
  ReportSize();
}

void TQtDocumentView::BorderStyleChanged() {
  setFrameShape(FDocument.BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TQtDocumentView::SetScreenCursor(int16_t cursor) {
  viewport()->setCursor(ScreenCursor(cursor));
}

void TQtDocumentView::TakeFocus() { setFocus(Qt::OtherFocusReason); }

// Tells the document its outer and client size. The comparison ends the round trip: should SetSize
// change the scroll bars, ScrollBarsChanged calls back here and finds nothing new to report.
void TQtDocumentView::ReportSize() {
  const QSize client = viewport()->size();
  if (FDocument.Width() == width() && FDocument.Height() == height() &&
      FDocument.ClientWidth() == client.width() && FDocument.ClientHeight() == client.height())
    return;
  FDocument.SetSize(width(), height(), client.width(), client.height());
}

// --- painting ---

void TQtDocumentView::paintEvent(QPaintEvent* /*event*/) {
  // A message box that the document's paint opens runs an event loop of its own; a paint or a
  // resize inside it would paint into the bitmap the paint under way draws, so it waits.
  if (FPainting) {
    FPaintMissed = true;
    return;
  }
  FPainting = true;
  platform::RunGuarded("document paint", [this] {
    const QSize size = viewport()->size();
    // A resized bitmap no longer holds a valid page, so it must be painted whatever asked for this
    // paint.
    if (FView.Width() != size.width() || FView.Height() != size.height()) {
      FView.SetSize(size.width(), size.height());
      FContentDirty = true;
    }
    // While the document prints or loads it is not asked to paint; the last frame is shown again,
    // and FContentDirty stays set for a later paint.
    if (!FDocument.IsPrinting() && !FDocument.IsLoading()) {
      if (FContentDirty) FDocument.PaintView(FView, FView.BoundsRect());
      FContentDirty = false;
      // Handles and overlay are drawn on FFrame so that FView keeps the bare page for the next
      // overlay change.
      FFrame = FView;
      FDocument.PaintSelectionHandles(FFrame);
      FDocument.PaintDragOverlay(FFrame);
    }
    // A frame left from before a resize does not match the viewport and is not drawn.
    if (FFrame.Width() != size.width() || FFrame.Height() != size.height()) return;
    QImage image = platform::Bitmap32AsQImage(FFrame);
    // RGB32 ignores the alpha byte, so the pixels are drawn opaque whatever alpha the painting
    // left in them.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    QPainter painter(viewport());
    painter.drawImage(0, 0, image);
  });
  FPainting = false;
  // Makes up for a paint refused while this one ran. The content is marked dirty again because
  // this paint cleared the flag, even if the change came in meanwhile.
  if (!FPaintMissed) return;
  FPaintMissed = false;
  FContentDirty = true;
  viewport()->update();
}

void TQtDocumentView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Moves the rulers to the new viewport edges before the document hears of the size.
  LayoutRulers();
  platform::RunGuarded("document resize", [this] { ReportSize(); });
}

void TQtDocumentView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // The model scrolls on the bars' value changes and repaints through Invalidate.
}

// --- mouse ---

void TQtDocumentView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint p = PointOf(event);
  platform::RunGuarded("document mouse", [&] {
    FDocument.MouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()),
                        p.x(), p.y());
  });
}

// Qt sends this event in place of the second press. Only the left button has a double click in the
// document; for the others it is passed on as an ordinary press, so that quick clicks are not
// lost.
void TQtDocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
  platform::RunGuarded("document mouse", [&] {
    if (event->button() == Qt::LeftButton)
      FDocument.DblClick(shift, p.x(), p.y());
    else
      FDocument.MouseDown(ButtonOf(event->button()), shift, p.x(), p.y());
  });
}

void TQtDocumentView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  platform::RunGuarded("document mouse", [&] {
    FDocument.MouseMove(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
  });
  // Runs after the guarded call, as the drag has an event loop of its own and should not run
  // inside the document's MouseMove.
  if (FDragOutPending) StartDragOut();
}

void TQtDocumentView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = PointOf(event);
  platform::RunGuarded("document mouse", [&] {
    FDocument.MouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()),
                      p.x(), p.y());
  });
}

// Packs the selection's XML under the view's own MIME type, with no plain text or picture beside
// it.
std::unique_ptr<QMimeData> TQtDocumentView::SelectionMimeData() const {
  std::string text;
  platform::RunGuarded("document drag", [&] { FDocument.SelectionToXml(text); });
  auto data = std::make_unique<QMimeData>();
  data->setData(kSelectionMimeType, QByteArray::fromStdString(text));
  return data;
}

void TQtDocumentView::StartDragOut() {
  // Cleared before exec, whose event loop could otherwise bring another mouse move that starts a
  // second drag.
  FDragOutPending = false;
  auto* drag = new QDrag(this);
  // The drag takes ownership of the data, hence release. Qt deletes the drag object itself after
  // exec.
  drag->setMimeData(SelectionMimeData().release());
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// --- keys and the popup ---

void TQtDocumentView::keyPressEvent(QKeyEvent* event) {
  const TShiftState shift = ShiftOf(event->modifiers());
  platform::RunGuarded("document key", [&] {
    // One Qt event can give both calls: KeyDown for the key, then KeyPress for each character
    // typed. A key without a virtual code, such as a punctuation mark, gives only KeyPress.
    uint16_t key = VirtualKey(event->key());
    if (key) FDocument.KeyDown(key, shift);
    // Ctrl with a letter types its control character, as Ctrl+C (3) for Copy.
    std::u32string typed;
    // The code is worked out from the letter's place, A being 1, so Ctrl+V gives 22; the event's
    // own text is not used then.
    if ((shift & ssCtrl) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
      typed = char32_t(event->key() - Qt::Key_A + 1);
    else
      for (char32_t c : event->text().toUcs4()) typed += c;
    for (char32_t c : typed) FDocument.KeyPress(c);
  });
}

void TQtDocumentView::keyReleaseEvent(QKeyEvent* event) {
  platform::RunGuarded("document key", [&] {
    uint16_t key = VirtualKey(event->key());
    if (key) FDocument.KeyUp(key, ShiftOf(event->modifiers()));
  });
}

bool TQtDocumentView::focusNextPrevChild(bool /*next*/) {
  // The control wants every key, Tab included.
  return false;
}

void TQtDocumentView::contextMenuEvent(QContextMenuEvent* event) {
  TPopupMenu* popup = nullptr;
  platform::RunGuarded("document popup", [&] { popup = FDocument.GetPopupMenu(); });
  if (!popup || popup->Items().empty()) {
    // The window that shows the document may offer its own menu.
    event->ignore();
    return;
  }
  // A copy, because the menu runs an event loop in which the popup's own list could change before
  // the choice is used.
  const std::vector<TPopupMenu::TItem> items = popup->Items();
  QMenu menu(this);
  for (const TPopupMenu::TItem& item : items) {
    QAction* action = menu.addAction(QString::fromStdString(item.Caption));
    action->setShortcut(QKeySequence(QString::fromStdString(item.ShortCut)));
  }
  QAction* chosen = menu.exec(event->globalPos());
  if (!chosen) return;
  // Actions were added in the order of the items, so the third action stands for items[2].
  const auto index = menu.actions().indexOf(chosen);
  platform::RunGuarded("document popup", [&] { popup->Click(items[index]); });
}

// --- hints ---

void TQtDocumentView::ShowHint() {
  const TdtpDocument::TShapeHint* hint = FDocument.ShownHint();
  if (!hint) {
    if (FHint) FHint->hide();
    return;
  }
  if (!FHint) {
    FHint = new QLabel(this, Qt::ToolTip);
    FHint->setWordWrap(true);
    FHint->setMargin(3);
  }
  FHint->setStyleSheet(QString("QLabel { background: %1; color: black; border: 1px solid gray; }")
                           .arg(QColorOf(hint->Color).name()));
  const QScreen* screen = this->screen();
  // Long texts wrap at half the screen's width, 960 on a screen 1920 wide, or at 400 when no
  // screen is known. The limit and the text must be set before adjustSize, which works the label's
  // size out from them.
  FHint->setMaximumWidth(screen ? screen->geometry().width() / 2 : 400);
  FHint->setText(QString::fromStdString(hint->Text));
  FHint->adjustSize();
  // The hint's position counts from the viewport's corner, but a tooltip is a window of its own
  // and is placed in screen coordinates.
  FHint->move(viewport()->mapToGlobal(QPoint(hint->Position.X, hint->Position.Y)));
  FHint->show();
}

}  // namespace engine
