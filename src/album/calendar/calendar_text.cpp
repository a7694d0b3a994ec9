/*
 * Draws and measures calendar text through one shared renderer, after converting it from UTF-8 to
 * UTF-16.
 */
#include "album/calendar/calendar_text.h"

#include "engine/fonts/utf16_text.h"

namespace album {

void DrawCalendarText(platform::TBitmap32& bitmap, const engine::TBitmapFont& font, int x, int y,
                      const std::string& text, platform::TColor32 color,
                      const platform::TRect& clip) {
  if (text.empty()) return;
  // The mask covers only the overlap of clip and the bitmap's clip rectangle, so the loops over
  // its bounds write no pixel outside either one.
  engine::TCoverageMask mask(platform::IntersectRect(clip, bitmap.ClipRect()));
  if (mask.Values.empty()) return;
  engine::TBitmapText::Shared().DrawText(mask, font, x, y, engine::ToUtf16(text));
  for (int py = mask.Bounds.Top; py < mask.Bounds.Bottom; ++py)
    for (int px = mask.Bounds.Left; px < mask.Bounds.Right; ++px)
      if (const uint8_t coverage = mask.At(px, py))
        bitmap.BlendPixelCoverage(px, py, color, coverage);
}

engine::TTextExtent CalendarTextExtent(const engine::TBitmapFont& font, const std::string& text) {
  return engine::TBitmapText::Shared().TextExtent(font, engine::ToUtf16(text));
}

}  // namespace album
