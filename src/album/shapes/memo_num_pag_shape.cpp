#include "album/shapes/memo_num_pag_shape.h"

#include <algorithm>

#include "album/shapes/old_style_text.h"
#include "platform/color32.h"
#include "platform/delphi_math.h"

namespace album {

TMemoNumPagShape::TMemoNumPagShape() {
  SetColorFons(0xFFFFFF);
  SetFonsTransparent(kDefaultOpacity);
}

void TMemoNumPagShape::PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  NotePaint(info);
  if (info.Mode == engine::dtTransparent && Text().empty()) return;
  TMemoShape::PaintDIB(bitmap, info);
}

void TMemoNumPagShape::PaintForeground(platform::TBitmap32& bitmap,
                                       const engine::TdtpPaintInfo& /*info*/) {
  RenderPageNumberText(bitmap);
}

// The number of a page the customer may not edit is empty and stays out of the output, ground
// and all.
void TMemoNumPagShape::RenderPageNumberText(platform::TBitmap32& target) {
  if (LastPaintMode() == engine::dtTransparent && Text().empty()) return;
  const bool draws = LastPaintMode() != engine::dtTransparent || HasOwnText() ||
                     GetFixedContent() || GetAlwaysPrint();
  if (!draws) return FillBackground(target);
  DrawOldStyle(target, TOldStyleText::kDefaultFontName, 0);
  if (FonsTransparent() != 0) FillTransparentGround(target);
}

void TMemoNumPagShape::FillTransparentGround(platform::TBitmap32& target) const {
  auto extent = [this](float side) {
    return static_cast<int>(platform::DelphiRound(side * LastPaintScale()));
  };
  const platform::TRect rect = DeviceRect();
  const int right = std::min(rect.Left + extent(DocWidth()), target.Width());
  const int bottom = std::min(rect.Top + extent(DocHeight()), target.Height());
  const platform::TColor32 ground = BackgroundColor32();
  for (int y = std::max(rect.Top, 0); y < bottom; ++y)
    for (int x = std::max(rect.Left, 0); x < right; ++x)
      if (platform::AlphaComponent(target.Pixel(x, y)) == 0) target.SetPixel(x, y, ground);
}

}  // namespace album
