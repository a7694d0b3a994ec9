#pragma once

#include <QRect>
#include <QTabBar>
#include <vector>

class QStylePainter;

namespace foundation {

// A tab bar that shows every visible tab, wrapping them onto as many rows as the width of the
// tab widget it serves needs, instead of hiding the ones that do not fit behind scroll arrows.
// Each row is stretched over the whole width.
class TRowTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit TRowTabBar(QWidget* parent = nullptr);

  // Where the tab is drawn and clicked; empty for a hidden tab.
  Q_INVOKABLE QRect rowTabRect(int index) const;
  // The tab drawn at a point, or -1.
  int RowTabAt(QPoint pos) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct TPlaced {
    int Index;
    QRect Rect;
    int Row;
    bool FirstInRow, LastInRow;
  };
  // The width the rows fill: the served tab widget's.
  int RowWidth() const;
  std::vector<TPlaced> Rows(int width) const;
  int RowCount(const std::vector<TPlaced>& placed) const;
  int RowHeight() const;
  void PaintTab(QStylePainter& painter, const TPlaced& tab) const;
};

}  // namespace foundation
