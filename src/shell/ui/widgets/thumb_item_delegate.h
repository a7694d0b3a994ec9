#pragma once

#include <QImage>
#include <QStyledItemDelegate>
#include <functional>

namespace shell {

// Draws a list item as a picture inside a frame rectangle with its caption word-wrapped below,
// white on the highlight colour when the item has the focus, else black on white. Items
// without a picture get the default drawing.
class TThumbItemDelegate : public QStyledItemDelegate {
 public:
  using TPicture = std::function<QImage(const QModelIndex&)>;

  TThumbItemDelegate(QSize iconSize, TPicture picture, QObject* parent)
      : QStyledItemDelegate(parent), FIconSize(iconSize), FPicture(std::move(picture)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QRect IconRect(const QRect& cell) const;

  QSize FIconSize;
  TPicture FPicture;
};

}  // namespace shell
