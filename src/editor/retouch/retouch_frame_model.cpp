/*
 * Runs an editing session over a private list of red-eye areas: LoadShape reads it from the shape,
 * accepting a selection adds to it, Restore empties it and Finish writes it back. The geometry
 * decides where the photo and selection lie, the picture draws the corrections, and Update renders
 * the visible part before asking the view to repaint. At most one selection is open, and while it
 * is, Finish and Restore change nothing.
 */
#include "editor/retouch/retouch_frame_model.h"

#include "album/effects/effects_manager.h"
#include "album/effects/red_eye.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/resources/resource_access.h"

namespace editor {
namespace {

// A frame made without the red-eye effect has no areas yet: Finish adds the effect.
album::TRedEyeList StoredAreas(album::TBitmapShape& shape) {
  album::TRedEyeList areas;
  if (album::TEffectsManager::FindEffect<album::TRedEye>(&shape))
    album::TEffectsManager(&shape).GetRedEyeAreas(areas);
  return areas;
}

}  // namespace

void TRetouchFrameModel::SetPageSize(int width, int height) {
  // An unchanged size returns early, so that a repeated call does not lose the user's zoom and
  // pan.
  if (width == FGeometry.PageWidth() && height == FGeometry.PageHeight()) return;
  FGeometry.SetPage(width, height);
  ResetZoom();
}

void TRetouchFrameModel::LoadShape(album::TBitmapShape& shape) {
  CloseSelection();
  FView.ShowSelectionPanel(false);
  FAreas = StoredAreas(shape);
  engine::TResourceAccess access(shape.PhotoAccess());
  const platform::TBitmap32* photo = shape.EnsurePhoto();
  // Without a photo an empty bitmap is loaded; the geometry then has an empty box, Render drops
  // the view bitmap and NewRetouch refuses to open a selection.
  FPicture.Load(photo ? *photo : platform::TBitmap32(), FAreas);
  FGeometry.SetPicture(FPicture.Width(), FPicture.Height());
  ResetZoom();
}

bool TRetouchFrameModel::Finish(album::TBitmapShape& shape) {
  if (FSelection) {
    FView.ShowNotice(kSelectionOpen);
    return false;
  }
  album::TEffectsManager(&shape).SetRedEyeAreas(FAreas);
  shape.SetModified(true);
  return true;
}

void TRetouchFrameModel::DiscardSelection() {
  if (!FSelection) return;
  CloseSelection();
  FView.ShowSelectionPanel(false);
  Update();
}

void TRetouchFrameModel::NewRetouch() {
  // Without a photo a selection would mark no area.
  if (FSelection || FGeometry.PaintBox().IsEmpty()) return;
  const platform::TRect place = FGeometry.NewSelection();
  FSelection = std::make_unique<TCropper>(place.Width(), true);
  // The position is set before the events are connected; the Update below then draws the finished
  // selection once.
  FSelection->SetPosition(place.Left, place.Top);
  FSelection->OnBodyMouseDown = [this](TCropper&, engine::TMouseButton button, engine::TShiftState,
                                       int x, int y) { SelectionMouseDown(button, x, y); };
  FSelection->OnBodyMouseMove = [this](TCropper&, engine::TShiftState shift, int x, int y) {
    SelectionMouseMove(shift, x, y);
  };
  FSelection->OnChange = [this] { Update(); };
  FView.ShowSelection(FSelection.get());
  Update();
  FView.ShowSelectionPanel(true);
}

void TRetouchFrameModel::AcceptSelection() {
  if (!FSelection) return;
  // The area is taken while the selection still exists, and it is closed before Update so that
  // Render no longer adds it as a preview on top of the stored area.
  FAreas.push_back(FGeometry.AreaOf(FSelection->BoundsRect()));
  CloseSelection();
  FPicture.SetAreas(FAreas);
  Update();
  FView.ShowSelectionPanel(false);
}

void TRetouchFrameModel::CancelSelection() {
  if (!FSelection) return;
  CloseSelection();
  Update();
  FView.ShowSelectionPanel(false);
}

void TRetouchFrameModel::Restore() {
  if (FSelection) return;
  if (FAreas.empty()) {
    FView.ShowNotice(kNotModified);
    return;
  }
  FAreas.clear();
  FPicture.SetAreas(FAreas);
  Update();
}

void TRetouchFrameModel::ZoomIn() {
  if (FGeometry.ZoomIn()) Update();
}

void TRetouchFrameModel::ZoomOut() {
  FGeometry.ZoomOut();
  Update();
}

void TRetouchFrameModel::ResetZoom() {
  FGeometry.Fit();
  Update();
}

void TRetouchFrameModel::ImaMouseDown(engine::TMouseButton button, int x, int y) {
  if (button == engine::mbLeft) FPress = {x, y};
}

void TRetouchFrameModel::ImaMouseMove(engine::TShiftState shift, int x, int y) {
  if (!(shift & engine::ssLeft)) return;
  // The press point is in the paint box's pixels and stays fixed during the drag. With a press at
  // 50 and the pointer at 60, the box moves by 10; once the view has placed it there, the same
  // pointer reads 50 again.
  if (FGeometry.Pan(x - FPress.X, y - FPress.Y)) Update();
}

void TRetouchFrameModel::Render() {
  if (FPicture.Empty() || FGeometry.PaintBox().IsEmpty()) {
    FViewBitmap.Delete();
    return;
  }
  // Worked out anew on each render because the selection is held in page pixels: zooming or
  // panning leaves it in place on the page but changes the part of the photo beneath it.
  FPicture.SetPreview(FSelection ? std::optional(FGeometry.AreaOf(FSelection->BoundsRect()))
                                 : std::nullopt);
  FPicture.Render(FGeometry.PaintBox(), FGeometry.Visible(), FViewBitmap);
}

void TRetouchFrameModel::Update() {
  Render();
  FView.RepaintView();
}

void TRetouchFrameModel::CloseSelection() {
  if (!FSelection) return;
  // The view holds a plain pointer to the selection, so it must let go before the object is
  // destroyed.
  FView.ShowSelection(nullptr);
  FSelection.reset();
}

void TRetouchFrameModel::SelectionMouseDown(engine::TMouseButton button, int x, int y) {
  if (button == engine::mbLeft) FPress = {x, y};
}

void TRetouchFrameModel::SelectionMouseMove(engine::TShiftState shift, int x, int y) {
  if (shift != engine::ssLeft) return;
  const platform::TPoint place =
      FGeometry.SelectionPlace(FSelection->BoundsRect(), x - FPress.X, y - FPress.Y);
  if (place.X != FSelection->Left() || place.Y != FSelection->Top())
    FSelection->SetPosition(place.X, place.Y);
  // SetPosition does not raise OnChange, so the preview has to be redrawn here.
  Update();
}

}  // namespace editor
