// TdtpDocument: the view operations that the document's own code calls: the extent, the zoom,
// the hit offsets, the drag state and the mapping between client pixels and millimetres.
#include "engine/document/dtp_document.h"
#include "engine/document/dtp_view_rules.h"

namespace engine {

void TdtpDocument::UpdateExtent() {
  TdtpPage* page = GetCurrentPage();
  if (FExtentUpdating || !page) return;
  FExtentUpdating = true;
  try {
    if (FViewStyle == vsPrintLayout) {
      // The page with its curbs and a 10-pixel margin all round.
      const platform::TFloatRect bounds = page->GetBounds(true);
      SetVirtualBounds(0, 0, bounds.Width() * FScale + 20, bounds.Height() * FScale + 20);
      page->SetPosition(10 / FScale, 10 / FScale);
    } else {
      SetVirtualBounds(0, 0, (page->GetBoundsRight() - page->GetBoundsLeft()) * FScale,
                       (page->GetBoundsBottom() - page->GetBoundsTop()) * FScale);
      page->SetPosition(0, 0);
    }
  } catch (...) {
    FExtentUpdating = false;
    throw;
  }
  FExtentUpdating = false;
  // The rulers measure from the page, which has only now moved.
  UpdateRulers();
}

void TdtpDocument::ZoomActual() {
  FZoomPercent = 100;
  FitZoomToWidth();
}

void TdtpDocument::BuildHitOffsets() { FHitOffsets = MakeHitOffsets(FHitSensitivity); }

void TdtpDocument::SetDragState(uint8_t state) {
  if (state == FDragState) return;
  HideShapeHint();
  // Leaving a drag ends it without applying it; leaving in-place editing keeps the edit open.
  if (FDragState == 1) EndMove(false);
  if (FDragState == 2) EndRubberBand(false);
  FDragState = state;
}

platform::TFloatPoint TdtpDocument::DocToClient(platform::TFloatPoint point) const {
  return {(point.X - FWindowLeft) * FScale, (point.Y - FWindowTop) * FScale};
}

platform::TFloatPoint TdtpDocument::ClientToDoc(platform::TFloatPoint point) const {
  return {point.X / FScale + FWindowLeft, point.Y / FScale + FWindowTop};
}

}  // namespace engine
