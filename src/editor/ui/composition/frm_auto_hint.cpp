/*
 * Pops up an enlarged photo next to a tile. ShowFor loads, sizes and places it, then starts a
 * single-shot timer; the timeout or a mouse move over the picture hides it.
 */
#include "editor/ui/composition/frm_auto_hint.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "editor/composition/enlarged_photo.h"
#include "foundation/ui/named_control.h"
#include "platform/ui/bitmap32_image.h"

namespace editor {

TFrmAutoHint::TFrmAutoHint(QWidget* form) : QFrame(form) {
  setObjectName(QStringLiteral("PHint"));
  ImaHint = foundation::NamedControl(new QLabel(this), "ImaHint");
  // Without tracking, Qt reports moves only while a button is held.
  ImaHint->setMouseTracking(true);
  ImaHint->installEventFilter(this);
  THint = new QTimer(this);
  THint->setObjectName(QStringLiteral("THint"));
  THint->setInterval(kShowMs);
  THint->setSingleShot(true);
  connect(THint, &QTimer::timeout, this, &QWidget::hide);
  hide();
}

void TFrmAutoHint::ShowFor(QWidget& tile, const std::string& path, int rotation) {
  const platform::TBitmap32 photo = TEnlargedPhoto::Load(path, rotation);
  ImaHint->setPixmap(QPixmap::fromImage(platform::Bitmap32AsQImage(photo).copy()));
  ImaHint->resize(photo.Width(), photo.Height());
  resize(ImaHint->size());
  // mapTo needs the tile to be a descendant of this frame's parent.
  const QRect rect(tile.mapTo(parentWidget(), QPoint(0, 0)), tile.size());
  // Edges are left plus width, since QRect::right() is one less.
  const platform::TPoint at = TEnlargedPhoto::Placement(
      {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}, height(),
      parentWidget()->height());
  move(at.X, at.Y);
  show();
  raise();
  // Starting a running timer restarts it, so each photo gets the full interval.
  THint->start();
}

bool TFrmAutoHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImaHint && event->type() == QEvent::MouseMove) {
    THint->stop();
    hide();
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace editor
