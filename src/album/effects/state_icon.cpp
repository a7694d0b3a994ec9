/*
 * Draws the markers that are switched on into the shape's bottom-right corner, from pictures
 * shared through TAlertOverlays. Positions are in device pixels.
 */
#include "album/effects/state_icon.h"

#include "album/effects/alert_overlays.h"
#include "album/shapes/clipart_shape.h"
#include "platform/delphi_math.h"

namespace album {

// A null shape passes the clipart test, so the base decides; PaintEffect checks for null itself.
bool TStateIcon::MustOperate(const engine::TdtpPaintInfo& info) const {
  return !dynamic_cast<const TClipartShape*>(Shape()) && Tmascara::MustOperate(info);
}

void TStateIcon::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (info.Mode != engine::dtScreen || !Shape()) return;
  const engine::TdtpShape& shape = *Shape();
  const auto quarter = [](int side) {
    return static_cast<int>(platform::DelphiRound(side * 0.25));
  };
  int offset = 0;
  for (int index = 0; index < 2; ++index) {
    const platform::TBitmap32* marker = TAlertOverlays::Marker(index);
    // A marker that is off or has no picture takes no room, so the other one moves up to the
    // corner.
    if (!FMarkers[index] || !marker) continue;
    const int w = quarter(marker->Width()), h = quarter(marker->Height());
    // With the right edge at 200 and two markers 10 wide, the first starts at 185 and, with offset
    // 15, the second at 170.
    const int x = shape.GetDeviceLeft() + shape.GetDeviceWidth() - offset - w - 5;
    const int y = shape.GetDeviceTop() + shape.GetDeviceHeight() - h;
    bitmap.Draw({x, y, x + w, y + h}, marker->BoundsRect(), *marker);
    offset += w + 5;
  }
}

}  // namespace album
