#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QLineEdit;

namespace editor {

class TListViewPages;

// The list view of a page list: its thumbnails with their captions in rows that wrap at the
// widget's width, drawn from the page list, which it asks for everything it shows. A click
// focuses an item and goes to its page; dragging an item moves the page where the page list
// allows it; the arrow, Home and End keys move the focus.
class TPageListView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSpacing = 6;
  static constexpr int kCaptionHeight = 18;

  explicit TPageListView(QWidget* parent = nullptr);
  ~TPageListView() override;

  // The page list that fills the view; its repaints reach the view. nullptr unbinds.
  void SetPages(TListViewPages* pages);
  TListViewPages* Pages() const { return FPages; }

  // A window that lists the pages without letting them move refuses every drop.
  void SetRefusesDrops(bool value) { FRefusesDrops = value; }

  QRect ItemRect(int index) const;
  // The height that shows every item at that width: a scroll box that asks for it (height for
  // width in its size policy) scrolls through them all.
  int heightForWidth(int width) const override;
  // The item under the point, else the nearest one; -1 without items.
  int ItemAt(const QPoint& point) const;
  // Whether the running drag may drop where it is now.
  bool DropAccepted() const { return FDropAccepted; }
  // The box of an item's caption being edited in place, else nullptr.
  QLineEdit* CaptionEditor() const { return FCaptionEditor; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A double click on an item edits its caption in place; Return or leaving the box names the
  // page, Escape keeps the old name.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize ItemSize() const;
  int Columns() const { return ColumnsAt(width()); }
  int ColumnsAt(int width) const;
  void PaintItem(QPainter& painter, int index);
  void Synchronise();
  void StartCaptionEdit(int index);
  void EndCaptionEdit(bool keep);

  TListViewPages* FPages = nullptr;
  QPoint FPressPoint;
  bool FPressed = false;
  bool FDragging = false;
  bool FDropAccepted = false;
  bool FRefusesDrops = false;
  QLineEdit* FCaptionEditor = nullptr;
  int FCaptionIndex = -1;
};

}  // namespace editor
