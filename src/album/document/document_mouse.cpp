// TDocument: the album's mouse gestures on top of the engine's selection, moves and resizes:
// panning a photo inside its frame, exchanging the photos of two frames by dragging one onto the
// other, and placing a new shape with the next click.
#include "album/document/document.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/shared.h"
#include "engine/document/control_input.h"

namespace album {

namespace {

bool IsPhotoFrame(const engine::TdtpShape* shape) {
  return dynamic_cast<const TBitmapShape*>(shape) != nullptr;
}

engine::TShapeMouse ButtonMouse(engine::TMouseButton button, engine::TShiftState shift, int x,
                                int y) {
  return {button == engine::mbLeft,
          button == engine::mbRight,
          (shift & engine::ssShift) != 0,
          (shift & engine::ssCtrl) != 0,
          x,
          y};
}

engine::TShapeMouse HeldMouse(engine::TShiftState shift, int x, int y) {
  return {(shift & engine::ssLeft) != 0,
          (shift & engine::ssRight) != 0,
          (shift & engine::ssShift) != 0,
          (shift & engine::ssCtrl) != 0,
          x,
          y};
}

}  // namespace

void TDocument::MouseDown(engine::TMouseButton button, engine::TShiftState shift, int x, int y) {
  const int under = ShapeIndexAt(x, y);
  // A click that the album keeps from moving the selection does not reach the engine either.
  const TClickSelection selection = MoveSelectionOnClick(button, shift, under);
  if (selection == csKept) return;
  // Once the album moved the selection, Shift must not toggle it again.
  engine::TdtpDocument::MouseDown(button, selection == csMoved ? shift & ~engine::ssShift : shift,
                                  x, y);
  if (GetSelectedCount() != 1) return;
  engine::TdtpShape* selected = GetSelectedShape(0);
  StartGesture(GetCurrentPage()->IndexOfShape(selected));
  // A background starts no gesture and takes no hook.
  if (dynamic_cast<TBackGround*>(selected) && FMouseMode == mmIdle) return;
  selected->MouseDown(ButtonMouse(button, shift, x, y));
}

TDocument::TClickSelection TDocument::MoveSelectionOnClick(engine::TMouseButton button,
                                                           engine::TShiftState shift, int index) {
  if ((button != engine::mbLeft && button != engine::mbRight) || index < 0 ||
      GetSelectedCount() != 1)
    return csEngine;
  engine::TdtpShape* selected = GetSelectedShape(0);
  engine::TdtpShape* target = GetCurrentPage()->GetShapes(index);
  if (dynamic_cast<TMemoShape*>(selected) || selected == target) return csEngine;
  if (IsPhotoFrame(target) || dynamic_cast<TFormaShape*>(target)) {
    // From a fixed photo frame a click on another frame moves the selection, except for the
    // copy-and-paste gesture (Shift) and the bar code.
    const IShared* shared = SharedOf(selected);
    const bool fromFixedFrame = IsPhotoFrame(selected) && shared && shared->GetFixedParams();
    const bool shiftGesture = (shift & engine::ssShift) && FUseCopyPasteManager;
    if (!fromFixedFrame || shiftGesture || dynamic_cast<TBarcodeShape*>(target)) return csKept;
  }
  SelectShape(index, true);
  return csMoved;
}

void TDocument::StartGesture(int selected) {
  engine::TdtpShape* shape = GetCurrentPage()->GetShapes(selected);
  auto* frame = dynamic_cast<TBitmapShape*>(shape);
  if (!frame) {
    FMouseMode = mmIgnore;
    return;
  }
  if (FMouseMode == mmPan) {
    FPannedFrame = frame;
    frame->StartPan(MousePos().X, MousePos().Y);
    return;
  }
  if (FMouseMode != mmIdle) return;
  if (frame->GetEmpty()) {
    FMouseMode = mmIgnore;
  } else if (!frame->GetFixedContent() && frame->GetFixedParams() &&
             !dynamic_cast<TBackGround*>(frame)) {
    FMouseMode = mmSwap;
    FDragSourceIndex = selected;
    UpdateCursor(engine::crDrag);
  }
}

void TDocument::MouseMove(engine::TShiftState shift, int x, int y) {
  const int under = ShapeIndexAt(x, y);
  if (under < 0) return engine::TdtpDocument::MouseMove(shift, x, y);
  engine::TdtpShape* shape = GetCurrentPage()->GetShapes(under);
  switch (FMouseMode) {
    case mmIgnore:
      // The engine may still move or resize the shape; the album's gestures wait.
      return engine::TdtpDocument::MouseMove(shift, x, y);
    case mmPan:
      if (IsPhotoFrame(shape) && shape != FPannedFrame) return;
      break;
    case mmSwap:
      return MouseMoveSwap(under);
    default:
      engine::TdtpDocument::MouseMove(shift, x, y);
      break;
  }
  shape->MouseMove(HeldMouse(shift, x, y));
}

void TDocument::MouseMoveSwap(int index) {
  TPage& page = *GetCurrentPage();
  IShared* target = SharedOf(page.GetShapes(index));
  const bool takes = target && FDragSourceIndex < page.GetShapeCount() &&
                     target->CanSwapContent(page.GetShapes(FDragSourceIndex));
  UpdateCursor(takes ? engine::crDrag : engine::crNoDrop);
  if (takes && !(GetSelectedCount() == 1 && GetSelectedShape(0) == page.GetShapes(index)))
    SelectShape(index, false);
}

void TDocument::MouseUp(engine::TMouseButton button, engine::TShiftState shift, int x, int y) {
  engine::TdtpDocument::MouseUp(button, shift, x, y);
  switch (FMouseMode) {
    case mmPan:
      // The pan ends with the button; the pan mode stays until the editor switches it off.
      if (FPannedFrame) FPannedFrame->EndPan();
      FPannedFrame = nullptr;
      return;
    case mmSwap:
      FMouseMode = mmIdle;
      EndSwap(shift, x, y);
      UpdateCursor(Cursor());
      return;
    case mmPlaceText:
    case mmPlaceFrame:
      if (const int under = ShapeIndexAt(x, y); under >= 0)
        GetCurrentPage()->GetShapes(under)->MouseUp(ButtonMouse(button, shift, x, y));
      FMouseMode = mmIdle;
      return;
    default:
      FMouseMode = mmIdle;
      return;
  }
}

void TDocument::EndSwap(engine::TShiftState shift, int x, int y) {
  const int under = ShapeIndexAt(x, y);
  if (under < 0 || (shift & engine::ssShift)) return;
  TPage& page = *GetCurrentPage();
  engine::TdtpShape& target = *page.GetShapes(under);
  if (under == FDragSourceIndex) {
    if (!target.Selected()) SelectShape(under, true);
    return;
  }
  // A shape that shares nothing with the album's shapes takes no photo: the release is refused.
  IShared* shared = SharedOf(&target);
  if (!shared || FDragSourceIndex >= page.GetShapeCount()) return;
  engine::TdtpShape& dragged = *page.GetShapes(FDragSourceIndex);
  if (!shared->CanSwapContent(&dragged) || FUseCopyPasteManager) return;
  page.SwapImages(target, dragged);
  if (OnImagesSwapped) OnImagesSwapped(this);
  SelectShape(under, true);
}

void TDocument::EndPlacing() {
  if (FMouseMode == mmPlaceText || FMouseMode == mmPlaceFrame) FMouseMode = mmIdle;
}

void TDocument::SetPanPhotoMode(bool on) {
  if (on) {
    FMouseMode = mmPan;
    return;
  }
  if (FMouseMode == mmPan) FMouseMode = mmIdle;
  if (FPannedFrame) FPannedFrame->EndPan();
  FPannedFrame = nullptr;
}

}  // namespace album
