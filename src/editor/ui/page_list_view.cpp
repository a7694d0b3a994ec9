/*
 * Lays the thumbnails out in a grid of equal tiles and turns mouse and key events into calls on
 * the bound page list. No layout is stored: painting, hit tests and the caption box all work out
 * their rectangles from ItemSize and the column count, so they agree after a resize or a change of
 * image size. A drag runs through press, move and release, which share FPressed, FDragging and
 * FDropAccepted. The page list reports changes through OnRepaint, which ends in Synchronise.
 */
#include "editor/ui/page_list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "editor/pages/list_view_pages.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {

namespace {

// Zero inside the rectangle, else the squared gap to its nearest edge or corner. QRect's right and
// bottom are the last pixels inside: with x from 0 to 99, a point at 103 gives dx 4, and with dy 3
// the result is 25. Only comparisons use it, so no root is taken.
int SquaredDistance(const QRect& rect, const QPoint& point) {
  const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
  const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

TPageListView::TPageListView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held.
  setMouseTracking(false);
}

// The hook captures this view, so it has to be cleared before the view goes.
TPageListView::~TPageListView() { SetPages(nullptr); }

// The old list is written to here, so it must still be alive when another one, or nullptr, is
// bound.
void TPageListView::SetPages(TListViewPages* pages) {
  if (FPages) FPages->OnRepaint = {};
  FPages = pages;
  if (FPages) FPages->OnRepaint = [this] { Synchronise(); };
  Synchronise();
}

void TPageListView::Synchronise() {
  setEnabled(!FPages || FPages->ViewEnabled());
  // The number of items may have changed, and with it heightForWidth, so the surrounding layout
  // has to ask again.
  updateGeometry();
  update();
}

// Images of 100 x 80 give tiles of 112 x 110. Without a page list the spacing and caption height
// still leave 12 x 30.
QSize TPageListView::ItemSize() const {
  const int width = FPages ? FPages->ImageWidth() : 0;
  const int height = FPages ? FPages->ImageHeight() : 0;
  return {width + 2 * kSpacing, height + kCaptionHeight + 2 * kSpacing};
}

// At least one column, even when the view is narrower than a tile; ItemRect and heightForWidth
// divide by this number.
int TPageListView::ColumnsAt(int width) const {
  return std::max(1, width / std::max(1, ItemSize().width()));
}

// Rounds up to whole rows: 10 items in 4 columns give 13 / 4 = 3 rows.
int TPageListView::heightForWidth(int width) const {
  const int count = FPages ? FPages->ItemCount() : 0;
  const int columns = ColumnsAt(width);
  return (count + columns - 1) / columns * ItemSize().height();
}

// Row by row from the top left: with 4 columns, index 6 is column 2 of row 1.
QRect TPageListView::ItemRect(int index) const {
  const QSize size = ItemSize();
  return {QPoint(index % Columns() * size.width(), index / Columns() * size.height()), size};
}

// A point inside a tile has distance 0 and wins; on a tie the lower index stays, because only a
// smaller distance replaces it.
int TPageListView::ItemAt(const QPoint& point) const {
  const int count = FPages ? FPages->ItemCount() : 0;
  int nearest = -1;
  int best = INT_MAX;
  for (int i = 0; i < count; ++i) {
    const int distance = SquaredDistance(ItemRect(i), point);
    if (distance < best) best = distance, nearest = i;
  }
  return nearest;
}

void TPageListView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!FPages) return;
  for (int i = 0; i < FPages->ItemCount(); ++i) PaintItem(painter, i);
}

// Painted from back to front: highlight, picture, then caption. An item without an image still
// gets its background and caption.
void TPageListView::PaintItem(QPainter& painter, int index) {
  const QRect item = ItemRect(index);
  if (index == FPages->FocusedIndex()) painter.fillRect(item, palette().highlight());
  const QRect picture(item.left() + kSpacing, item.top() + kSpacing, FPages->ImageWidth(),
                      FPages->ImageHeight());
  if (const TListViewPages::TImage* image = FPages->Image(index)) {
    painter.drawImage(picture, platform::Bitmap32AsQImage(image->Bitmap));
    if (image->Placeholder) {
      painter.setPen(Qt::black);
      painter.setFont(QFont(QStringLiteral("Arial"), 24));
      painter.drawText(picture, Qt::AlignCenter, QStringLiteral("?"));
    }
  }
  // The placeholder may have changed the pen and font, so both are set again for the caption.
  painter.setPen(palette().color(index == FPages->FocusedIndex() ? QPalette::HighlightedText
                                                                 : QPalette::Text));
  painter.setFont(font());
  const QRect caption(item.left(), picture.bottom() + 1, item.width(), kCaptionHeight);
  painter.drawText(caption, Qt::AlignCenter, QString::fromStdString(FPages->ItemCaption(index)));
}

void TPageListView::mousePressEvent(QMouseEvent* event) {
  if (!FPages || event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  FPressed = true;
  FPressPoint = point;
  // ItemAt also answers for empty space, hence the test that the point is really inside. Without
  // items it gives -1, whose rectangle lies left of or above the view and contains no point in it.
  platform::RunGuarded("TListViewPages.Click", [&] {
    if (ItemRect(ItemAt(point)).contains(point)) FPages->Click(ItemAt(point));
  });
}

void TPageListView::mouseMoveEvent(QMouseEvent* event) {
  if (!FPages || !FPressed) return;
  const QPoint point = event->position().toPoint();
  // A drag starts only after enough travel, so a slightly shaky click stays a click. With a start
  // distance of 10, 6 pixels right and 4 down are enough. Once started, it goes on even if the
  // pointer comes back.
  if (!FDragging && (point - FPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
    FDragging = true;
    FPages->StartDrag();
  }
  if (!FDragging) return;
  // A view that refuses drops doesn't ask the page list at all, and an answer without a value
  // counts as a refusal.
  FDropAccepted = !FRefusesDrops && FPages->DragOver(true, ItemAt(point)).value_or(false);
  setCursor(FDropAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TPageListView::mouseReleaseEvent(QMouseEvent* event) {
  // Read before the flags are cleared. Clearing them ahead of Drop means that no drag is left
  // running, whatever Drop does.
  const bool dropping = FDragging && FDropAccepted;
  FPressed = FDragging = FDropAccepted = false;
  unsetCursor();
  if (!FPages || !dropping) return;
  const int target = ItemAt(event->position().toPoint());
  platform::RunGuarded("TListViewPages.Drop", [&] { FPages->Drop(true, target); });
}

void TPageListView::keyPressEvent(QKeyEvent* event) {
  if (!FPages || FPages->ItemCount() == 0) return QWidget::keyPressEvent(event);
  const int focused = FPages->FocusedIndex();
  int target = focused;
  switch (event->key()) {
    case Qt::Key_Left:
      target = focused - 1;
      break;
    case Qt::Key_Right:
      target = focused + 1;
      break;
    case Qt::Key_Up:
      target = focused - Columns();
      break;
    case Qt::Key_Down:
      target = focused + Columns();
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = FPages->ItemCount() - 1;
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  // Stops at the ends instead of wrapping: with 8 items in 4 columns, Down from 6 asks for 10 and
  // gets 7. The early return for an empty list keeps the clamp's upper bound from falling below 0.
  target = std::clamp(target, 0, FPages->ItemCount() - 1);
  platform::RunGuarded("TListViewPages.Click", [&] { FPages->Click(target); });
}

void TPageListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!FPages || event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const int index = ItemAt(point);
  if (ItemRect(index).contains(point)) StartCaptionEdit(index);
}

void TPageListView::StartCaptionEdit(int index) {
  // Only one caption box exists at a time; one still open is dropped without naming its page.
  EndCaptionEdit(false);
  const QRect item = ItemRect(index);
  FCaptionIndex = index;
  FCaptionEditor = new QLineEdit(QString::fromStdString(FPages->ItemCaption(index)), this);
  // Covers the painted caption exactly: in a tile 110 high the box starts at 109 - 6 - 18 + 1 =
  // 86, just below the 6 pixels of spacing and the picture of 80.
  FCaptionEditor->setGeometry(item.left(), item.bottom() - kSpacing - kCaptionHeight + 1,
                              item.width(), kCaptionHeight);
  FCaptionEditor->selectAll();
  FCaptionEditor->installEventFilter(this);
  connect(FCaptionEditor, &QLineEdit::editingFinished, this, [this] { EndCaptionEdit(true); });
  FCaptionEditor->show();
  FCaptionEditor->setFocus();
}

void TPageListView::EndCaptionEdit(bool keep) {
  QLineEdit* editor = FCaptionEditor;
  if (!editor) return;
  // Cleared first, and the signal cut before hiding: hiding takes the focus away, which could
  // otherwise report the edit as finished and enter here again.
  FCaptionEditor = nullptr;
  editor->removeEventFilter(this);
  editor->disconnect(this);
  editor->hide();
  // This can run inside the box's own signal or key event, so deletion waits for the event loop;
  // the text can still be read below.
  editor->deleteLater();
  if (keep && FPages)
    platform::RunGuarded("TListViewPages.Edited",
                         [&] { FPages->EditCaption(FCaptionIndex, editor->text().toStdString()); });
  update();
}

bool TPageListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FCaptionEditor && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    EndCaptionEdit(false);
    // Escape is consumed here, since a dialog around the view would close on it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace editor
