#pragma once

#include <string>

#include "engine/fonts/bitmap_text.h"
#include "platform/bitmap32.h"

namespace album {

// One line of UTF-8 text blended onto bitmap in color, its cell's top-left corner at (x, y),
// written only inside clip and the bitmap's clip rectangle.
void DrawCalendarText(platform::TBitmap32& bitmap, const engine::TBitmapFont& font, int x, int y,
                      const std::string& text, platform::TColor32 color,
                      const platform::TRect& clip);

// Width and height of the text in font.
engine::TTextExtent CalendarTextExtent(const engine::TBitmapFont& font, const std::string& text);

}  // namespace album
