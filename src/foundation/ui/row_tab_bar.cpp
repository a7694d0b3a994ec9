/*
 * Lays the visible tabs out in as many rows as the width needs, then draws them and finds the
 * clicked one from that same layout. Rows is the single source of positions: painting, hit testing
 * and both size hints call it afresh, so no stored layout can go stale when tabs or widths change.
 * The size hints work from the parent's width, while painting and clicks use the bar's own width.
 * The base class still keeps the tabs, the current index and the style options, but its idea of
 * where a tab lies is for one row and is overridden here.
 */
#include "foundation/ui/row_tab_bar.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>

namespace foundation {

TRowTabBar::TRowTabBar(QWidget* parent) : QTabBar(parent) {
  // These settings keep the base class from hiding, shortening or stretching tabs: full captions
  // go into tabSizeHint, and Rows does the stretching itself.
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  setExpanding(false);
  setDrawBase(false);
}

int TRowTabBar::RowWidth() const {
  // The parent's width is used because the bar's own size is what the hints are being asked for.
  // The minimum of 1 keeps a width of zero or less out of Rows.
  const QWidget* served = parentWidget();
  return std::max(1, served != nullptr ? served->width() : width());
}

int TRowTabBar::RowHeight() const {
  // The tallest visible tab sets the height of every row, so a row's top is simply its number
  // times this height. It is 0 without visible tabs.
  int height = 0;
  for (int i = 0; i < count(); ++i)
    if (isTabVisible(i)) height = std::max(height, tabSizeHint(i).height());
  return height;
}

// Fills rows from the left in tab order. At width 100, tabs of 40, 30 and 50 break before the
// third (70 + 50 > 100); the first row's spare 30 makes its tabs 55 and 45 wide, and the third is
// stretched to 100.
std::vector<TRowTabBar::TPlaced> TRowTabBar::Rows(int width) const {
  std::vector<TPlaced> placed;
  const int height = RowHeight();
  int row = 0, x = 0;
  size_t rowStart = 0;
  // Each finished row is stretched over the width, its spare pixels shared out from the left.
  const auto finishRow = [&] {
    // Without visible tabs there is no row to close, and placed.back() below would be invalid.
    if (rowStart == placed.size()) return;
    const int spare = std::max(0, width - x);
    const int tabs = static_cast<int>(placed.size() - rowStart);
    int shift = 0;
    for (size_t k = rowStart; k < placed.size(); ++k) {
      const int index = static_cast<int>(k - rowStart);
      // The remainder goes one pixel each to the first tabs: 31 spare pixels over 2 tabs give 16
      // and 15.
      const int grow = spare / tabs + (index < spare % tabs ? 1 : 0);
      placed[k].Rect.translate(shift, 0);
      placed[k].Rect.setWidth(placed[k].Rect.width() + grow);
      shift += grow;
    }
    placed[rowStart].FirstInRow = true;
    placed.back().LastInRow = true;
  };
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    const int tabWidth = std::min(tabSizeHint(i).width(), width);
    // A row takes at least one tab: without x > 0, a first tab that does not fit would leave an
    // empty row above it.
    if (x > 0 && x + tabWidth > width) {
      finishRow();
      ++row;
      x = 0;
      rowStart = placed.size();
    }
    placed.push_back({i, QRect(x, row * height, tabWidth, height), row, false, false});
    x += tabWidth;
  }
  finishRow();
  return placed;
}

int TRowTabBar::RowCount(const std::vector<TPlaced>& placed) const {
  return placed.empty() ? 0 : placed.back().Row + 1;
}

QRect TRowTabBar::rowTabRect(int index) const {
  for (const TPlaced& tab : Rows(width()))
    if (tab.Index == index) return tab.Rect;
  return {};
}

int TRowTabBar::RowTabAt(QPoint pos) const {
  for (const TPlaced& tab : Rows(width()))
    if (tab.Rect.contains(pos)) return tab.Index;
  return -1;
}

QSize TRowTabBar::sizeHint() const {
  const int width = RowWidth();
  return {width, RowCount(Rows(width)) * RowHeight()};
}

QSize TRowTabBar::minimumSizeHint() const {
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    if (isTabVisible(i)) widest = std::max(widest, tabSizeHint(i).width());
  return {widest, RowCount(Rows(RowWidth())) * RowHeight()};
}

bool TRowTabBar::event(QEvent* event) {
  const bool handled = QTabBar::event(event);
  // The base class repaints the hovered tab where a single row would have it.
  if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave ||
      event->type() == QEvent::HoverEnter)
    update();
  return handled;
}

void TRowTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (const TPlaced& tab : Rows(width())) PaintTab(painter, tab);
}

// The style draws the tab's shape; its label is laid out here, since styles place a tab's text
// where the base class's single row has the tab.
void TRowTabBar::PaintTab(QStylePainter& painter, const TPlaced& tab) const {
  // The base class fills in text, icon and state; the rectangle, the place in the row and the
  // hover flag are then replaced, since they depend on the rows.
  QStyleOptionTab option;
  initStyleOption(&option, tab.Index);
  option.rect = tab.Rect;
  option.position = tab.FirstInRow && tab.LastInRow ? QStyleOptionTab::OnlyOneTab
                    : tab.FirstInRow                ? QStyleOptionTab::Beginning
                    : tab.LastInRow                 ? QStyleOptionTab::End
                                                    : QStyleOptionTab::Middle;
  option.selectedPosition = QStyleOptionTab::NotAdjacent;
  option.state.setFlag(QStyle::State_MouseOver,
                       underMouse() && tab.Rect.contains(mapFromGlobal(QCursor::pos())));
  painter.drawControl(QStyle::CE_TabBarTabShape, option);
  const int space = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this) / 2;
  QRect label = tab.Rect.adjusted(space, 0, -space, 0);
  if (!option.icon.isNull()) {
    const QSize size = option.iconSize;
    const QRect place(label.left(), label.center().y() - size.height() / 2, size.width(),
                      size.height());
    const QIcon::Mode mode = option.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled;
    option.icon.paint(&painter, place, Qt::AlignCenter, mode);
    // QRect::right() is the last pixel inside, so 4 leaves three free pixels between icon and
    // text.
    label.setLeft(place.right() + 4);
  }
  style()->drawItemText(&painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                        option.state & QStyle::State_Enabled, tabText(tab.Index),
                        QPalette::WindowText);
}

void TRowTabBar::mousePressEvent(QMouseEvent* event) {
  // Selection happens on the press. Other buttons are ignored so that the parent gets them; a left
  // press on empty space or a disabled tab is accepted but changes nothing.
  if (event->button() != Qt::LeftButton) return event->ignore();
  const int index = RowTabAt(event->position().toPoint());
  if (index >= 0 && isTabEnabled(index)) setCurrentIndex(index);
  event->accept();
}

// The base class would find the tabs where a single row has them.
void TRowTabBar::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void TRowTabBar::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace foundation
