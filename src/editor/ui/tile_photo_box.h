#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace editor {

struct TTilePhoto;

// The photo box of a tile: the tile's photo fitted, turned and framed (TPhotoBoxPainter),
// painted anew at each repaint; a click runs OnClick.
class TTilePhotoBox : public QWidget {
 public:
  TTilePhotoBox(QWidget& tile, TTilePhoto& photo, QColor fill);

  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TTilePhoto& FPhoto;
  QColor FFill;
};

// A picture of a tile (its background, an icon, the star) that runs OnClick when clicked.
class TTilePicture : public QWidget {
 public:
  explicit TTilePicture(QWidget& tile);
  void SetPicture(const QPixmap& picture);

  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPixmap FPicture;
};

}  // namespace editor
