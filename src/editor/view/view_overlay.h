#pragma once

#include <vector>

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace album {
class TPage;
}

namespace editor {

// What the editor draws over a page after its content: the margin rectangle stippled white and
// black, grey shading outside it, and the fold line of an inner spread (a wrap-around cover
// folds at its spine, not in its middle, so it gets none).
class TViewOverlay {
 public:
  // The page's points in device pixels.
  struct TGeometry {
    platform::TPoint MarginTopLeft;
    platform::TPoint MarginBottomRight;
    platform::TPoint Origin;
    platform::TPoint Extent;
  };
  struct TOptions {
    bool ShowMargins = false;
    bool Shading = false;
    int PageKind = 1;  // 0 wrap-around cover, 1 single page, 2 spread
  };

  static constexpr platform::TColor32 kShade = 0x7D7D7D7Du;

  static TGeometry GeometryOf(album::TPage& page);
  static void Paint(platform::TBitmap32& bitmap, const TGeometry& geometry,
                    const TOptions& options);
  // The page's overlay with the document's settings.
  static void PaintPage(album::TPage& page, platform::TBitmap32& bitmap);
  // The album's after-paint notification (mode as the paint's device type): only the screen's
  // view of a page gets the overlay, never a print, an export, a thumbnail or a production page.
  static void PagePainted(album::TPage& page, platform::TBitmap32& bitmap, int mode);

 private:
  static void PaintMargins(platform::TBitmap32& bitmap, const TGeometry& g);
  static void PaintShading(platform::TBitmap32& bitmap, const TGeometry& g);
  static void ShadeBand(platform::TBitmap32& bitmap, const platform::TRect& band,
                        const std::vector<platform::TColor32>& shade);
  static void PaintFold(platform::TBitmap32& bitmap, const TGeometry& g);
};

}  // namespace editor
