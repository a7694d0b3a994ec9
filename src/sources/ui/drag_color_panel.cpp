/*
 * Keeps a swatch model at the widget's size, paints it and drags it. Both setters and the resize
 * handler pass the current size to the model, and the setters then ask for a repaint. The base
 * class calls StartDrag once the mouse has moved far enough.
 */
#include "sources/ui/drag_color_panel.h"

#include <QPainter>

#include "platform/ui/bitmap32_image.h"
#include "sources/drag/drag_object_color.h"
#include "sources/ui/drag_payload.h"

namespace sources {

TDragColorPanel::TDragColorPanel(QWidget* owner) : TDragStartWidget(owner), FModel(0, 0) {
  setObjectName("DragColor");
  setToolTip(QString::fromUtf8(TDragColor::kHint));
  FModel.SetSize(width(), height());
}

// The swatch takes the panel's size as it is now: a panel not yet shown has had no resize.
void TDragColorPanel::SetColor(platform::TColor color) {
  FModel.SetSize(width(), height());
  FModel.SetColor(color);
  update();
}

void TDragColorPanel::SetBitmap(const platform::TBitmap32& bitmap) {
  // As in SetColor, the size goes in before the content, since no resize event may have arrived
  // yet.
  FModel.SetSize(width(), height());
  FModel.SetBitmap(bitmap);
  update();
}

void TDragColorPanel::StartDrag() {
  // The drag object can live on the stack because Exec returns only when the drag has ended.
  TDragObjectColor drag(FModel);
  const TDragPayload payload(drag);
  payload.Exec(this, drag.GetDragImages());
}

void TDragColorPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The window colour goes down first, so an empty swatch leaves a plain panel.
  painter.fillRect(rect(), palette().window());
  if (!FModel.Swatch().Empty())
    painter.drawImage(QPoint(0, 0), platform::Bitmap32AsQImage(FModel.Swatch()));
}

// No update() is needed here, as Qt repaints a resized widget itself.
void TDragColorPanel::resizeEvent(QResizeEvent*) { FModel.SetSize(width(), height()); }

}  // namespace sources
