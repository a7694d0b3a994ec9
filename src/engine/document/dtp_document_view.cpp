// TdtpDocument: the view of the current page: zoom, scrolling, rulers, painting and hints.
#include <algorithm>
#include <exception>

#include "engine/document/dtp_document.h"
#include "engine/document/dtp_view_rules.h"
#include "engine/pixels/canvas32.h"
#include "engine/pixels/round_int.h"
#include "platform/color.h"
#include "platform/resamplers.h"
#include "platform/unhandled.h"

namespace engine {

using platform::TBitmap32;
using platform::TFloatPoint;
using platform::TFloatRect;
using platform::TRect;

namespace {

// Margins the fits keep free around the page, by view style.
int WidthFitMargin(TViewStyle style) { return style == vsPrintLayout ? 22 : 2; }
int PageFitMargin(TViewStyle style) { return style == vsPrintLayout ? 23 : 1; }

// Maps the view rectangle onto the whole bitmap: shifting first puts the view's top-left at pixel
// 0,0, then scaling stretches it. For a view from 10 to 110 on a bitmap 400 pixels wide the factor
// is 4, so x = 35 lands on pixel 100. The view must not have zero width or height.
TdtpAffineTransform ViewMatrix(const TBitmap32& bitmap, const TFloatRect& view) {
  TdtpAffineTransform m;
  m.Translate(-view.Left, -view.Top);
  m.Scale(bitmap.Width() / static_cast<double>(view.Width()),
          bitmap.Height() / static_cast<double>(view.Height()));
  return m;
}

}  // namespace

// --- scale and zoom ---

void TdtpDocument::SetScale(float value) {
  if (value == FScale) return;
  FScale = value;
  // Buffers rendered at screen resolution are tied to the scale, so they have to be rendered anew
  // with it.
  if (FRenderAtScreenRes) SetRenderDpm(value);
  UpdateRulers();
  if (!IsPrinting()) Invalidate();
}

void TdtpDocument::SetRenderDpm(float value) {
  if (value == FRenderDpm) return;
  FRenderDpm = value;
  // Only the current page gives up its buffers here; the other pages are not touched.
  if (TdtpPage* page = GetCurrentPage()) {
    page->FreeBuffers();
    page->Refresh();
  }
}

void TdtpDocument::SetRenderAtScreenRes(bool value) {
  if (value == FRenderAtScreenRes) return;
  FRenderAtScreenRes = value;
  // The rendering resolution takes the current scale in both directions. After switching off it
  // simply stays there, since SetScale no longer updates it.
  SetRenderDpm(FScale);
}

void TdtpDocument::ApplyZoomFactor(float factor) {
  // Position and extent are both worked out from the old view, so they are read before SetScale
  // changes it. An extent of 800 with factor 1.1 becomes 880.
  const TFloatPoint position =
      ZoomedScrollPosition({HorzPosition(), VertPosition()}, ClientWidth(), ClientHeight(), factor);
  const float width = ExtentWidth() * factor, height = ExtentHeight() * factor;
  SetScale(FScale * factor);
  SetVirtualBounds(position.X, position.Y, width, height);
  Invalidate();
}

void TdtpDocument::ZoomIn() {
  FZoomPercent *= 1.1f;
  ApplyZoomFactor(1.1f);
}

void TdtpDocument::ZoomOut() {
  FZoomPercent /= 1.1f;
  // This is 1 / 1.1, so zooming in and then out returns to the starting scale apart from rounding.
  ApplyZoomFactor(0.90909094f);
}

void TdtpDocument::SetZoomPercent(float value) {
  // Without automatic width the percentage is ignored altogether.
  if (!FAutoWidth) return;
  FZoomPercent = value;
  // The percentage is relative to the width fit, not to the present scale: 150 first fits the page
  // to the window and then enlarges that by 1.5. Without the fit, repeated calls would multiply.
  FitZoomToWidth();
  ApplyZoomFactor(value / 100);
}

void TdtpDocument::FitZoomToWidth() {
  const TdtpPage* page = GetCurrentPage();
  if (!page) return;
  // A scroll bar that appears with the new extent narrows the client area: fit once more.
  for (int pass = 0; pass < 2; ++pass) {
    ResetScrollBars();
    const int width = ClientWidth();
    const float pageWidth = FViewStyle == vsPrintLayout ? page->GetOuterWidth() : page->DocWidth();
    SetScale(FitScale(width, WidthFitMargin(FViewStyle), pageWidth));
    UpdateExtent();
    // An unchanged extent leaves the bars as they were reset.
    UpdateScrollBars();
    // If the client area is no narrower than the width just used, no bar has taken space from it
    // and the second pass is not needed.
    if (ClientWidth() >= width) break;
  }
}

void TdtpDocument::ZoomToPage() {
  const TdtpPage* page = GetCurrentPage();
  if (!page) return;
  const int margin = PageFitMargin(FViewStyle);
  int width = 0;
  for (int pass = 0; pass < 2; ++pass) {
    ResetScrollBars();
    width = ClientWidth();
    // Fits both directions, where FitZoomToWidth looks at the width alone.
    SetScale(FitPageScale(width, ClientHeight(), margin, page->DocWidth(), page->DocHeight()));
    UpdateExtent();
    UpdateScrollBars();
  }
  // Expresses the result as a percentage of the width fit, the same measure SetZoomPercent uses. A
  // page 210 wide at scale 2 in 800 free pixels gives 210 * 2 / 800 * 100 = 52.5. The test avoids
  // dividing by zero in a window narrower than the margin.
  if (page->DocWidth() > 0 && width - margin > 0)
    FZoomPercent = page->DocWidth() * FScale / static_cast<float>(width - margin) * 100;
}

void TdtpDocument::SetViewStyle(TViewStyle value) {
  FViewStyle = value;
  UpdateExtent();
  Invalidate();
}

void TdtpDocument::WMSize() {
  if (Width() != FLastWidth) {
    // Stored before refitting, so that a resize set off by the refit itself finds the width
    // unchanged and stops there.
    FLastWidth = Width();
    // Only a view that is exactly at the width fit follows the window; a view zoomed by hand keeps
    // its scale.
    if (FAutoWidth && FZoomPercent == 100) SetZoomPercent(100);
  }
  TVirtScrollBox::WMSize();
}

// --- coordinates and scrolling ---

TRect TdtpDocument::DocRectToClient(TFloatPoint point, TFloatPoint size) const {
  // Both corners are mapped and then sorted, so a negative size is allowed. A rubber band dragged
  // from 50 back to 20 comes out as 20 to 50.
  const TFloatPoint a = DocToClient(point);
  const TFloatPoint b = DocToClient({point.X + size.X, point.Y + size.Y});
  const int x1 = RoundInt(a.X), y1 = RoundInt(a.Y), x2 = RoundInt(b.X), y2 = RoundInt(b.Y);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void TdtpDocument::DoScroll() {
  // Scroll positions are in pixels and the window origin in document units: 300 pixels at scale 3
  // make 100. DocToClient and ClientToDoc depend on these two values, so they are set before the
  // rulers and the handler run.
  FWindowLeft = HorzPosition() / FScale;
  FWindowTop = VertPosition() / FScale;
  UpdateRulers();
  if (OnUpdateScrollPosition) OnUpdateScrollPosition(this);
}

// --- rulers ---

void TdtpDocument::SetRulerLeft(TRsRuler* ruler) {
  FRulerLeft = ruler;
  UpdateRulers();
}

void TdtpDocument::SetRulerTop(TRsRuler* ruler) {
  FRulerTop = ruler;
  UpdateRulers();
}

void TdtpDocument::SetRulerCorner(TRsRulerCorner* corner) {
  FRulerCorner = corner;
  UpdateRulers();
}

void TdtpDocument::SetRulerUnits(TRulerUnit value) {
  FRulerUnits = value;
  UpdateRulers();
}

void TdtpDocument::UpdateRulers() {
  const TdtpPage* page = GetCurrentPage();
  if ((!FRulerLeft && !FRulerTop && !FRulerCorner) || !page) return;
  // When the page cannot map the point, the rulers fall back to an origin of 0,0.
  const TFloatPoint origin = page->ScreenToLocal({0, 0}).value_or(TFloatPoint{});
  if (FRulerTop) {
    FRulerTop->SetUnits(FRulerUnits);
    FRulerTop->SetOffset(origin.X);
    FRulerTop->SetScreenDpm(FScale);
  }
  if (FRulerLeft) {
    FRulerLeft->SetUnits(FRulerUnits);
    FRulerLeft->SetOffset(origin.Y);
    FRulerLeft->SetScreenDpm(FScale);
  }
  if (FRulerCorner) FRulerCorner->SetUnits(FRulerUnits);
}

// --- painting ---

void TdtpDocument::Paint(TBitmap32& target, const TRect& clip) {
  // The page is painted first, then the handles, then the drag overlay, so that the later ones
  // stay visible on top.
  if (IsPrinting() || IsLoading()) return;
  PaintView(target, clip);
  PaintSelectionHandles(target);
  PaintDragOverlay(target);
}

void TdtpDocument::PaintView(TBitmap32& target, const TRect& clip) {
  if (clip.IsEmpty()) return;
  const platform::TColor32 background = platform::ColorToColor32(Color());
  TdtpPage* page = GetCurrentPage();
  if (!page) {
    // Without a page the clip is still filled, or old pixels would remain in it.
    target.FillRectS(clip, background);
    return;
  }
  // The view is composed in a bitmap just the size of the clip and then copied in one opaque draw,
  // so the target does not show half-painted stages.
  FViewBitmap.SetSize(clip.Width(), clip.Height());
  FViewBitmap.Clear(background);
  const TFloatPoint topLeft = ClientToDoc({float(clip.Left), float(clip.Top)});
  const TFloatPoint bottomRight = ClientToDoc({float(clip.Right), float(clip.Bottom)});
  std::unique_ptr<platform::TCustomResampler> resampler;
  try {
    resampler = FilterToResampler(FQuality);
  } catch (const std::exception&) {
    // A quality without a resampler paints with the nearest one rather than not at all.
  }
  TdtpPaintInfo info;
  info.Mode = dtScreen;
  info.BackgroundColor = platform::SetAlpha(platform::ColorToColor32(page->GetPageColor()), 0);
  info.Scale = FRenderAtScreenRes ? FScale : FRenderDpm;
  // The paint info only borrows the resampler, which must live until PaintPageShapes has returned.
  // Null stands for a quality that has none.
  info.Resampler = resampler.get();
  info.FreeBufferAfter = false;
  info.ExactScale = false;
  PaintPageShapes(*page, FViewBitmap, {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y}, info);
  FViewBitmap.SetDrawMode(platform::dmOpaque);
  target.Draw(clip.Left, clip.Top, FViewBitmap);
  // The buffers are drawn: the busy cursor they showed goes.
  if (FScreenCursor == crAppStart) UpdateCursor(FCursor);
}

// The page's own layers and each shape on it, each guarded: a shape that fails to paint is
// reported once and the rest of the page is still painted.
void TdtpDocument::PaintPageShapes(TdtpPage& page, TBitmap32& bitmap, const TFloatRect& view,
                                   const TdtpPaintInfo& info) {
  // A page that needs a buffer is painted as a whole by PaintTo, so none of the layer steps below
  // may run for it as well.
  if (page.NeedsBuffer(info)) {
    try {
      page.PaintTo(bitmap, view, false, info);
    } catch (...) {
      ReportPaintError(page);
    }
    return;
  }
  const TFloatPoint topLeft = page.ParentToLocal({view.Left, view.Top});
  const TFloatPoint bottomRight = page.ParentToLocal({view.Right, view.Bottom});
  const TFloatRect local{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  bitmap.SetCombineMode(platform::cmMerge);
  bitmap.SetDrawMode(platform::dmBlend);
  // The bitmap gets a clone, because the one in the info belongs to PaintView.
  bitmap.SetResampler(info.Resampler ? info.Resampler->Clone() : nullptr);
  // An empty view would make ViewMatrix divide by zero.
  if (local.Width() == 0 || local.Height() == 0) return;
  try {
    page.SetTransform(ViewMatrix(bitmap, local));
    page.PaintDIB(bitmap, info);
  } catch (...) {
    ReportPaintError(page);
  }
  page.PaintChildren(bitmap, local, info);
  // Guarded apart from the page's own layer, so a failure there does not cost the page its
  // foreground and screen extras.
  try {
    page.PaintForeground(bitmap, info);
    page.PaintScreenExtras(bitmap, view);
  } catch (...) {
    ReportPaintError(page);
  }
}

// Called inside the handler of the shape's exception.
bool TdtpDocument::ReportPaintError(const TdtpShape& shape) {
  if (std::find(FFailedPaints.begin(), FFailedPaints.end(), &shape) != FFailedPaints.end())
    return true;
  // Shapes are remembered by address, and before the report is made, so a repaint that happens
  // during the report does not report the same shape again.
  FFailedPaints.push_back(&shape);
  platform::ReportCurrentException(std::string("painting ") + shape.ClassName());
  return true;
}

void TdtpDocument::PaintSelectionHandles(TBitmap32& target) {
  // A read-only document shows no handles, not even for shapes that are still selected.
  if (FReadOnly) return;
  TdtpPage* page = GetCurrentPage();
  if (!page) return;
  TCanvas32 canvas(target);
  for (const auto& shape : page->GetShapeList())
    if (shape->Selected() && shape->AllowSelect()) shape->PaintHandles(canvas);
  // The shape being edited shows its handles even when unselected. The test for Selected keeps
  // them from being drawn twice, once in the loop and once here.
  if (FDragState == 5 && FEditedShape && !FEditedShape->Selected())
    FEditedShape->PaintHandles(canvas);
}

void TdtpDocument::PaintDragOverlay(TBitmap32& target) {
  TdtpPage* page = GetCurrentPage();
  if (!page) return;
  TCanvas32 canvas(target);
  if (FOutlineShown) {
    // The platform's dotted XOR pen also inverted the gaps between its dots (the white
    // background colour), so the outline showed whatever the edge colour, black included;
    // drawing it inverting shows it alike.
    const platform::TColor edge = FHandleEdgeColor;
    FHandleEdgeColor = platform::clWhite;
    try {
      for (const auto& shape : page->GetShapeList())
        if (shape->Selected()) shape->PaintDragLines(canvas);
    } catch (...) {
      // The inverting colour is only borrowed for this drawing. It has to be put back on failure
      // too, or the ordinary handles would be painted white from then on.
      FHandleEdgeColor = edge;
      throw;
    }
    FHandleEdgeColor = edge;
  }
  if (FBandShown) {
    canvas.Pen = {platform::Color32FromColor(FHandleColor), psDot, pmXor, 1};
    canvas.Brush.Style = bsClear;
    // FBandDelta can be negative when the drag runs up or left; DocRectToClient sorts the corners.
    canvas.Rectangle(DocRectToClient(FDragStart, FBandDelta));
  }
}

// A handler that is set takes over refreshing the overlay; without one the whole view is
// repainted.
void TdtpDocument::OverlayChanged() {
  if (OnOverlayChanged)
    OnOverlayChanged(this);
  else
    Invalidate();
}

// --- shape hints ---

void TdtpDocument::ShowShapeHint(platform::TPoint point, TdtpShape* shape, int delay) {
  // Also drops a hint that is still waiting, so moving from shape to shape leaves only the newest
  // one pending. This happens even when the new shape has no hint to show.
  HideShapeHint();
  if (!shape || !shape->GetShowHint() || shape->GetHint().empty()) return;
  FHintShape = shape;
  FHintPoint = point;
  FHintTimer = platform::CreateTimer();
  FHintTimer->SetInterval(delay);
  FHintTimer->OnTimer = [this] { HintTimer(); };
}

void TdtpDocument::HintTimer() {
  if (!FHintShape) return;
  // Placed 24 pixels below the point, so the hint does not cover it.
  FShownHint = TShapeHint{FHintShape->GetHint(), {FHintPoint.X, FHintPoint.Y + 24}};
  FHintTimer->SetInterval(FHintHidePause);
  FHintTimer->OnTimer = [this] { HideShapeHint(); };
  if (OnHintChanged) OnHintChanged(this);
}

void TdtpDocument::HideShapeHint() {
  FHintTimer.reset();
  // A hint that was still waiting has not been announced, so its removal is not announced either.
  if (!FShownHint) return;
  FShownHint.reset();
  if (OnHintChanged) OnHintChanged(this);
}

}  // namespace engine
