/*
 * Draws list items as framed thumbnails with a caption and tells the view how large a cell they
 * need. IconRect places the frame for paint, while sizeHint reserves the room from the same icon
 * size and kMargin, so a changed spacing has to be changed in both.
 */
#include "shell/ui/widgets/thumb_item_delegate.h"

#include <QPainter>

namespace shell {

namespace {

constexpr int kMargin = 4;
constexpr int kCaptionLines = 2;

}  // namespace

QRect TThumbItemDelegate::IconRect(const QRect& cell) const {
  return QRect(cell.left() + (cell.width() - FIconSize.width()) / 2, cell.top() + kMargin,
               FIconSize.width(), FIconSize.height());
}

void TThumbItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QImage picture = FPicture(index);
  if (picture.isNull()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const bool focused = option.state & (QStyle::State_HasFocus | QStyle::State_Selected);
  painter->save();
  painter->fillRect(option.rect, focused ? option.palette.highlight() : QBrush(Qt::white));
  const QRect icon = IconRect(option.rect);
  const QImage scaled = picture.scaled(icon.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // KeepAspectRatio can leave the picture smaller than the frame in one direction, so it is
  // centred: 200 x 100 in a 100 x 100 icon becomes 100 x 50, drawn 25 pixels down.
  painter->drawImage(icon.left() + (icon.width() - scaled.width()) / 2,
                     icon.top() + (icon.height() - scaled.height()) / 2, scaled);
  painter->setPen(Qt::darkGray);
  // A one-pixel pen draws one pixel beyond the given width and height, hence the -1.
  painter->drawRect(icon.adjusted(0, 0, -1, -1));
  const QRect label(option.rect.left() + 2, icon.bottom() + 2 + kMargin, option.rect.width() - 4,
                    option.rect.bottom() - icon.bottom() - 2 - kMargin);
  painter->setPen(focused ? Qt::white : Qt::black);
  painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize TThumbItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // With a 100 x 100 icon and 15-pixel lines the cell is 108 x 142, which leaves paint a label 32
  // pixels high: two lines.
  return QSize(FIconSize.width() + 2 * kMargin,
               FIconSize.height() + 3 * kMargin + kCaptionLines * option.fontMetrics.height());
}

}  // namespace shell
