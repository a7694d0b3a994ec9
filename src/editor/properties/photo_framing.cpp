/*
 * Carries out the framing commands on the edited photo, either as single actions or as a step
 * repeated while a button is held. Single commands wrap their change in a scoped undo group. A
 * hold instead keeps one group open by hand: Press opens it and runs the first Tick, later ticks
 * come from the timer, and EndStep closes it. FStep tells whether a hold is running, and
 * FGroupDocument remembers whose group is open, so every way out of a hold has to go through
 * EndStep.
 */
#include "editor/properties/photo_framing.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/clipart_shape.h"
#include "editor/properties/low_resolution_alert.h"
#include "editor/properties/property_frame_model.h"
#include "editor/properties/shape_kind.h"
#include "editor/properties/undo_group_scope.h"
#include "engine/shapes/shape_document.h"
#include "platform/delphi_math.h"

namespace editor {
namespace {

constexpr TFrameCaption kRotateLeft{"IDS_69", "Rotar izquierda"};
constexpr TFrameCaption kRotateRight{"IDS_70", "Rotar derecha"};
constexpr TFrameCaption kResetZoom{"IDS_71", "Reset Zoom"};
constexpr TFrameCaption kMirror{"IDS_72", "Espejo horizontal"};
constexpr TFrameCaption kFlip{"IDS_73", "Espejo vertical"};
constexpr TFrameCaption kFit{"IDS_74", "Ajustar a la foto"};
constexpr TFrameCaption kPan{"IDS_187", "Encuadrar"};
constexpr TFrameCaption kZoomIn{"IDS_191", "Zoom mas"};
constexpr TFrameCaption kZoomOut{"IDS_192", "Zoom menos"};

constexpr int kFirstRepeatMs = 1000;
constexpr int kRepeatMs = 500;

bool IsZoom(TFramingStep step) {
  return step == TFramingStep::ZoomIn || step == TFramingStep::ZoomOut;
}

// A fraction of a side in screen pixels, rounded, at least one pixel.
int PanPixels(int side, double fraction) {
  // The lower limit keeps small frames movable: a side of 30 pixels at 0.01 gives 0.3, which
  // rounds to 0 and becomes 1.
  return std::max(1, static_cast<int>(platform::DelphiRound(side * fraction)));
}

// A frame on a cover whose box reaches past the page's left or top margin stays as it is.
bool CoverKeepsFrame(album::TBitmapShape& bitmap) {
  album::TPage* page = PageOfShape(bitmap);
  return page && page->IsCover() &&
         (page->GetMarginLeft() > bitmap.DocLeft() || page->GetMarginTop() > bitmap.DocTop());
}

}  // namespace

TPhotoFraming::TPhotoFraming(TPropertyFrameModel& frame, std::unique_ptr<platform::TTimer> timer)
    : FFrame(frame), FTimer(std::move(timer)) {
  // The timer stays off until the first tick of a hold arms it.
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this] { Tick(true); };
}

TPhotoFraming::~TPhotoFraming() {
  // The handler captures this, so it is taken off before the object goes away.
  FTimer->OnTimer = nullptr;
  try {
    EndStep();
  } catch (const std::exception&) {
    // The document may be gone with the window; nothing is left to close.
  }
}

album::TBitmapShape* TPhotoFraming::Bitmap() const {
  return dynamic_cast<album::TBitmapShape*>(FFrame.GetShape());
}

void TPhotoFraming::RotateLeft() {
  if (album::TBitmapShape* bitmap = Bitmap()) {
    TUndoGroupScope group(*bitmap, Caption(kRotateLeft));
    bitmap->RotateStep(0);
  }
}

void TPhotoFraming::RotateRight() {
  if (album::TBitmapShape* bitmap = Bitmap()) {
    TUndoGroupScope group(*bitmap, Caption(kRotateRight));
    bitmap->RotateStep(1);
  }
}

void TPhotoFraming::ResetZoom() {
  album::TBitmapShape* bitmap = Bitmap();
  // Checked before the group opens, so that a photo already at factor 1 leaves no empty undo step.
  if (!bitmap || bitmap->Zoom() == 1) return;
  TUndoGroupScope group(*bitmap, Caption(kResetZoom));
  bitmap->SetZoomPercent(1);
}

void TPhotoFraming::MirrorHorizontal() { Mirror(kMirror, true); }

void TPhotoFraming::MirrorVertical() { Mirror(kFlip, false); }

// A clipart toggles its own flag; a photo adds the step to its rotation history.
void TPhotoFraming::Mirror(const TFrameCaption& caption, bool horizontal) {
  album::TBitmapShape* bitmap = Bitmap();
  if (!bitmap) return;
  {
    TUndoGroupScope group(*bitmap, Caption(caption));
    if (dynamic_cast<album::TClipartShape*>(bitmap)) {
      if (horizontal)
        bitmap->SetMirrored(!bitmap->Mirrored());
      else
        bitmap->SetFlipped(!bitmap->Flipped());
    } else {
      // RotateStep takes a code, not an angle: 0 and 1 are the left and right turns above, 2 the
      // vertical mirror and 3 the horizontal one.
      bitmap->RotateStep(horizontal ? 3 : 2);
    }
  }
  // Runs after the inner scope has closed the undo group, so the redraw is not part of it.
  RefreshPageBackgrounds();
}

void TPhotoFraming::RefreshPageBackgrounds() {
  album::TDocument* document = FFrame.Document();
  // The page comes from the document's current page, not from the edited shape; without a document
  // or page nothing is refreshed.
  album::TPage* page = document ? document->GetCurrentPage() : nullptr;
  if (!page) return;
  for (int i = 0; i < page->GetShapeCount(); ++i)
    if (auto* background = dynamic_cast<album::TBackGround*>(page->GetShapes(i)))
      background->Refresh();
}

void TPhotoFraming::FitToPhoto() {
  album::TBitmapShape* bitmap = Bitmap();
  if (!bitmap) return;
  try {
    // When the cover check itself throws, the frame is emptied and no undo group has been opened
    // yet.
    if (CoverKeepsFrame(*bitmap)) return;
  } catch (const std::exception&) {
    FFrame.LoadShape(nullptr);
    return;
  }
  const float w = bitmap->DocWidth(), h = bitmap->DocHeight();
  const float iw = bitmap->SrcWidth(), ih = bitmap->SrcHeight();
  // Without the photo's size there are no proportions to fit (and no bounds to compute).
  if (!(iw > 0 && ih > 0)) return;
  // A landscape photo first keeps the frame's height and falls back to its width if the result is
  // too wide; other photos do the reverse. A 200 x 200 frame with a 600 x 300 photo gives a width
  // of 400, too wide, so it becomes 200 x 100.
  float newW = w, newH = h;
  if (iw > ih) {
    newW = h / ih * iw;
    if (newW > w) {
      newW = w;
      newH = w / iw * ih;
    }
  } else {
    newH = w / iw * ih;
    if (newH > h) {
      newH = h;
      newW = h / ih * iw;
    }
  }
  TUndoGroupScope group(*bitmap, Caption(kFit));
  // Half of the lost size is added to each origin to keep the centre: in the 200 x 100 example the
  // top moves down by 50 and the left stays.
  bitmap->FitToPhoto(newW, newH, bitmap->DocLeft() + (w - newW) / 2,
                     bitmap->DocTop() + (h - newH) / 2, 1);
}

void TPhotoFraming::Press(TFramingStep step) {
  album::TBitmapShape* bitmap = Bitmap();
  // A second press during a hold is ignored, since it would open another undo group while EndStep
  // closes only one.
  if (step == TFramingStep::None || FStep != TFramingStep::None || !bitmap) return;
  const TFrameCaption& caption = step == TFramingStep::ZoomIn    ? kZoomIn
                                 : step == TFramingStep::ZoomOut ? kZoomOut
                                                                 : kPan;
  // The document is kept because the frame may have another shape, or none, by the time the button
  // is released, and EndUndo must reach the document that got BeginUndo.
  FGroupDocument = bitmap->Document();
  if (FGroupDocument) FGroupDocument->BeginUndo(Caption(caption));
  FStep = step;
  Tick(false);
}

void TPhotoFraming::Release() {
  FTimer->SetEnabled(false);
  EndStep();
}

void TPhotoFraming::EndStep() {
  if (FStep == TFramingStep::None) return;
  // The step and the document are cleared before EndUndo runs, so a repeated call finds nothing to
  // close. Release after an already ended hold is therefore harmless.
  FStep = TFramingStep::None;
  engine::IShapeDocument* document = std::exchange(FGroupDocument, nullptr);
  if (document) document->EndUndo();
}

// TDitTimer: one step; the press runs it at once, the timer repeats it.
void TPhotoFraming::Tick(bool fromTimer) {
  // The timer is switched off during each step and on again only at the end, so a slow step cannot
  // overlap with the next tick.
  FTimer->SetEnabled(false);
  if (FStep == TFramingStep::None) return;
  album::TBitmapShape* bitmap = Bitmap();
  if (!bitmap) return EndStep();
  // Cleared before the move, so that a set flag afterwards can only come from this step or the
  // messages handled after it.
  if (FAlert) FAlert->SetShown(false);
  if (!MoveOnce(*bitmap)) return;
  FTimer->SetInterval(fromTimer ? kRepeatMs : kFirstRepeatMs);
  // Pending messages may include the button's release, which ends the hold in the middle of this
  // method; the last line checks FStep again so that the timer is not restarted then.
  if (ProcessMessages) ProcessMessages();
  // The alert took the mouse: the repetition ends although the button is still held.
  if (FAlert && FAlert->Shown()) {
    FAlert->SetShown(false);
    return EndStep();
  }
  if (FStep != TFramingStep::None) FTimer->SetEnabled(true);
}

bool TPhotoFraming::MoveOnce(album::TBitmapShape& bitmap) {
  if (!IsZoom(FStep)) {
    Pan(bitmap);
    return true;
  }
  try {
    if (FStep == TFramingStep::ZoomIn)
      bitmap.ZoomIn();
    else
      bitmap.ZoomOut();
    return true;
  } catch (const std::exception&) {
    // The undo group is closed before the frame is emptied; Tick then returns without arming the
    // timer.
    EndStep();
    FFrame.LoadShape(nullptr);
    return false;
  }
}

void TPhotoFraming::Pan(album::TBitmapShape& bitmap) {
  // A frame 400 pixels wide moves by 20 pixels per step, or by 4 with Ctrl held. Without a
  // CtrlDown callback the larger step applies.
  const double fraction = CtrlDown && CtrlDown() ? 0.01 : 0.05;
  int dx = 0, dy = 0;
  if (FStep == TFramingStep::PanLeft || FStep == TFramingStep::PanRight)
    dx = PanPixels(bitmap.GetDeviceWidth(), fraction) * (FStep == TFramingStep::PanLeft ? -1 : 1);
  else
    dy = PanPixels(bitmap.GetDeviceHeight(), fraction) * (FStep == TFramingStep::PanUp ? -1 : 1);
  bitmap.PanContent(dx, dy);
}

}  // namespace editor
