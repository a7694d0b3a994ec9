/*
 * Shows a drag button's model as a widget of fixed size, with the picture centred. The base class
 * decides from the mouse events when a drag begins and calls StartDrag, which makes a new drag
 * object and runs it through a payload.
 */
#include "sources/ui/drag_button_view.h"

#include <QPainter>

#include "platform/ui/bitmap32_image.h"
#include "sources/drag/drag_object_ex.h"
#include "sources/ui/drag_payload.h"

namespace sources {

TDragButtonView::TDragButtonView(QWidget* panel, std::unique_ptr<TDragButton> model)
    : TDragStartWidget(panel), FModel(std::move(model)) {
  // The parameter is empty after the move, so the size is read through FModel.
  setFixedSize(FModel->Width(), FModel->Height());
}

void TDragButtonView::StartDrag() {
  // Exec blocks until the drag ends, so both locals live through the drop. The payload is
  // destroyed first, which unregisters the object before it is freed.
  const std::unique_ptr<TDragObjectEx> drag = FModel->NewDragObject();
  const TDragPayload payload(*drag);
  payload.Exec(this, drag->GetDragImages());
}

void TDragButtonView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const platform::TBitmap32& picture = FModel->Picture();
  if (picture.Empty()) return;
  // A picture 30 wide in a button 40 wide starts at x = 5; a larger one gets a negative offset and
  // is cropped on both sides.
  painter.drawImage(QPoint((width() - picture.Width()) / 2, (height() - picture.Height()) / 2),
                    platform::Bitmap32AsQImage(picture));
}

}  // namespace sources
