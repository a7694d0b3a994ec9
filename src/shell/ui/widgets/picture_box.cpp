/*
 * Keeps one picture and draws it scaled to the widget's current size at each paint.
 */
#include "shell/ui/widgets/picture_box.h"

#include <QPainter>

#include "shell/selection/picture_fit.h"

namespace shell {

void TPictureBox::SetPicture(QImage picture) {
  FPicture = std::move(picture);
  update();
}

void TPictureBox::paintEvent(QPaintEvent*) {
  const TPictureFit::TPlace place =
      TPictureFit::Place(FPicture.width(), FPicture.height(), width(), height());
  // Zero width means there is nothing to draw, so the background stays.
  if (place.Width == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(place.Left, place.Top, place.Width, place.Height), FPicture);
}

}  // namespace shell
