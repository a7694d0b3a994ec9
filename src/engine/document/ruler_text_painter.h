#pragma once

#include <string>

#include "platform/bitmap32.h"
#include "platform/color.h"
#include "platform/geometry.h"

namespace engine {

// The font a ruler writes its numbers and unit text with.
struct TRulerFont {
  std::string Name = "Sans Serif";
  // Pixels; negative values give the character height without the internal leading.
  int Height = -11;
  bool Bold = false;
  bool Italic = false;
  platform::TColor Color = platform::clWindowText;
  friend bool operator==(const TRulerFont&, const TRulerFont&) = default;
};

// Writes text for the rulers. The window layer supplies one that draws real glyphs; without one
// the rulers draw their scale without text.
class IRulerTextPainter {
 public:
  virtual ~IRulerTextPainter() = default;
  // Called on the first paint and after every change of the ruler's font.
  virtual void SetFont(const TRulerFont& font) = 0;
  // Width and height in pixels of the text written unturned.
  virtual platform::TPoint TextExtent(const std::string& text) = 0;
  // Writes text transparently in color. (x, y) is the top-left corner of the unturned text; the
  // text is turned about it counter-clockwise by angle degrees (0, 90 or 270).
  virtual void TextOut(platform::TBitmap32& bitmap, int x, int y, const std::string& text,
                       int angle, platform::TColor32 color) = 0;
};

}  // namespace engine
