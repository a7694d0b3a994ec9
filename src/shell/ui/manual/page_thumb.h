#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;

namespace shell {

// One page of the manual viewer's thumbnail column, rendered at 10 dpi on its first paint so
// that a long manual opens at once.
class TPagethumb : public QWidget {
  Q_OBJECT

 public:
  // Renders a page (1-based) at kDpi.
  using TRender = std::function<QImage(int page)>;

  // Page `page` at `top` of the column `box`, as wide as the box allows, with the proportions
  // of a page of `pageSize` (any unit).
  TPagethumb(QWidget* box, TRender render, int page, int top, QSizeF pageSize);

  int Page() const { return FPage; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool selected);
  bool Rendered() const { return !FPicture.isNull(); }
  // The height the column's next thumbnail moves down by.
  int Step() const { return FPaintHeight + 12; }

  std::function<void(TPagethumb&)> OnClick;

  static constexpr int kDpi = 10;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TRender FRender;
  int FPage;
  int FPaintHeight;
  QRect FPaintBox;
  QLabel* FNumber;
  QImage FPicture;
  bool FSelected = false;
};

}  // namespace shell
