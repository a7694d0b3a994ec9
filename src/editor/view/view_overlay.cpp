#include "editor/view/view_overlay.h"

#include <algorithm>
#include <vector>

#include "album/document/document.h"
#include "album/document/page.h"
#include "engine/shapes/dtp_paint_info.h"
#include "platform/blend.h"

namespace editor {

using platform::TBitmap32;
using platform::TColor32;

namespace {

// Four white pixels, then three black, along the fold.
TColor32 FoldColor(int step) { return step % 7 < 4 ? platform::clWhite32 : platform::clBlack32; }

}  // namespace

TViewOverlay::TGeometry TViewOverlay::GeometryOf(album::TPage& page) {
  const float width = page.DocWidth(), height = page.DocHeight();
  return {page.LocalToDevicePoint({page.GetMarginLeft(), page.GetMarginTop()}),
          page.LocalToDevicePoint({width - page.GetMarginRight(), height - page.GetMarginBottom()}),
          page.LocalToDevicePoint({0, 0}), page.LocalToDevicePoint({width, height})};
}

void TViewOverlay::Paint(TBitmap32& bitmap, const TGeometry& geometry, const TOptions& options) {
  if (options.ShowMargins) {
    PaintMargins(bitmap, geometry);
    if (options.Shading) PaintShading(bitmap, geometry);
  }
  if (options.PageKind == 2) PaintFold(bitmap, geometry);
}

void TViewOverlay::PaintPage(album::TPage& page, TBitmap32& bitmap) {
  const album::TDocument* document = page.AlbumDocument();
  if (!document) return;
  Paint(bitmap, GeometryOf(page),
        {document->ShowMargins(), document->SemiTranspMargins(), page.GetPageKind()});
}

void TViewOverlay::PagePainted(album::TPage& page, TBitmap32& bitmap, int mode) {
  if (mode == engine::dtScreen && !page.NoOverlay()) PaintPage(page, bitmap);
}

void TViewOverlay::PaintMargins(TBitmap32& bitmap, const TGeometry& g) {
  const auto left = static_cast<float>(g.MarginTopLeft.X);
  const auto top = static_cast<float>(g.MarginTopLeft.Y);
  const auto right = static_cast<float>(g.MarginBottomRight.X);
  const auto bottom = static_cast<float>(g.MarginBottomRight.Y);
  bitmap.SetStipple({platform::clWhite32, platform::clBlack32});
  bitmap.SetStippleStep(0.5f);
  bitmap.SetStippleCounter(0);
  bitmap.PolylineFSP({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true);
}

// Bands up to the pixel before the margin line and from the one after it, each ending at the
// page's last pixel; the corners are shaded twice, as two bands cover them.
void TViewOverlay::PaintShading(TBitmap32& bitmap, const TGeometry& g) {
  const platform::TPoint a = g.MarginTopLeft, b = g.MarginBottomRight, e = g.Extent;
  const std::vector<TColor32> shade(std::max(e.X, 0), kShade);
  for (const platform::TRect& band : {platform::TRect{0, 0, a.X, e.Y},
                                      {0, 0, e.X, a.Y},
                                      {0, b.Y + 1, e.X, e.Y},
                                      {b.X + 1, 0, e.X, e.Y}})
    ShadeBand(bitmap, band, shade);
}

// The vectorised row blend of the platform: the same result as FillRectTS, several times faster
// over the long bands of a large view.
void TViewOverlay::ShadeBand(TBitmap32& bitmap, const platform::TRect& band,
                             const std::vector<TColor32>& shade) {
  const platform::TRect area = platform::IntersectRect(band, bitmap.ClipRect());
  for (int y = area.Top; y < area.Bottom; ++y)
    platform::BlendLineEx(shade.data(), bitmap.PixelPtr(area.Left, y), area.Width(), 255);
}

void TViewOverlay::PaintFold(TBitmap32& bitmap, const TGeometry& g) {
  const platform::TPoint o = g.Origin, e = g.Extent;
  if (e.X - o.X > e.Y - o.Y) {
    const int x = o.X + (e.X - o.X) / 2;
    for (int y = o.Y; y <= e.Y; ++y) bitmap.SetPixelS(x, y, FoldColor(y - o.Y));
  } else {
    const int y = o.Y + (e.Y - o.Y) / 2;
    for (int x = o.X; x <= e.X; ++x) bitmap.SetPixelS(x, y, FoldColor(x - o.X));
  }
}

}  // namespace editor
