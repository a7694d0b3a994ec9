/*
 * Lays out one thumbnail from the column's width and the page's proportions, so its place is known
 * before anything is rendered. The first paint calls the render function and keeps the image for
 * later paints.
 */
#include "shell/ui/manual/page_thumb.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/delphi_math.h"

namespace shell {

TPagethumb::TPagethumb(QWidget* box, TRender render, int page, int top, QSizeF pageSize)
    : QWidget(box), FRender(std::move(render)), FPage(page), FNumber(new QLabel(this)) {
  setObjectName(QStringLiteral("Pagethumb%1").arg(page));
  const int width = box->width() - 4;
  const int paintWidth = width - 7;
  // In a box 130 wide the paint width is 130 - 4 - 7 = 119, so a 595 x 842 page gets 119 * 842 /
  // 595 = 168.4, rounded to 168. A page without width gets a square.
  FPaintHeight = pageSize.width() > 0
                     ? int(platform::DelphiRound(paintWidth * pageSize.height() / pageSize.width()))
                     : paintWidth;
  FPaintBox = QRect(3, 3, paintWidth, FPaintHeight);
  const int height = FPaintHeight + 18;
  setGeometry(1, top, width, height);
  setCursor(Qt::PointingHandCursor);
  setAutoFillBackground(true);
  FNumber->setText(QString::number(page));
  FNumber->setFont(QFont(QStringLiteral("Tahoma"), 7));
  FNumber->setAlignment(Qt::AlignCenter);
  FNumber->setGeometry(0, height - 15, width, 12);
  SetSelected(false);
}

void TPagethumb::SetSelected(bool selected) {
  FSelected = selected;
  QPalette colours = palette();
  colours.setColor(QPalette::Window, selected ? QColor(Qt::gray) : QColor(0xC0, 0xC0, 0xC0));
  setPalette(colours);
}

void TPagethumb::paintEvent(QPaintEvent*) {
  // A null FPicture means not rendered yet.
  if (FPicture.isNull()) FPicture = FRender(FPage).convertToFormat(QImage::Format_RGB888);
  QPainter painter(this);
  painter.drawImage(FPaintBox.topLeft(), FPicture);
}

void TPagethumb::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnClick) OnClick(*this);
}

}  // namespace shell
