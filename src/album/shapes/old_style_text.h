#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fonts/bitmap_text.h"
#include "engine/shapes/dtp_paint_info.h"
#include "platform/bitmap32.h"

namespace album {

// The old style of text boxes: the lines rendered by the platform's text output at the page's
// resolution into a bitmap of the box's size in dots, then stretched over the shape's pixels.
// Rendering at page resolution rather than at the screen's keeps the line breaks of print on
// screen.
class TOldStyleText {
 public:
  // What the box asks for: the font's name and style, its height in millimetres and colour,
  // the box in millimetres and the page's dots per inch.
  struct TBox {
    std::string FontName;
    engine::TFontStyles FontStyle = 0;
    float FontHeightMm = 0;
    platform::TColor32 FontColor = 0;
    float Width = 0;
    float Height = 0;
    int Dpi = 0;
    bool WordWrap = true;
    uint8_t Alignment = 0;
    uint8_t VertAlign = 0;
  };

  // The platform's default face, which the page number is drawn in.
  static constexpr const char* kDefaultFontName = "Tahoma";

  explicit TOldStyleText(const TBox& box);

  int LineHeight() const { return FFont.Height; }
  // The lines as the box shows them, wrapped to its width or split at its line breaks.
  std::vector<std::u16string> Lines(std::u16string_view text) const;
  // The lines over background in a bitmap at page resolution, at least as wide as the longest.
  platform::TBitmap32 Render(std::vector<std::u16string> lines,
                             platform::TColor32 background) const;
  // The rendering stretched over rect of target, replacing its pixels: on screen sharpened, in
  // output (mode 2) through a 10 % larger bitmap.
  static void StretchOnto(const platform::TBitmap32& rendered, platform::TBitmap32& target,
                          const platform::TRect& rect, engine::TDeviceType mode);
  // 3 x 3 sharpening of all four channels: -1 around a centre of 16, divisor 8.
  static void SharpenBitmap(platform::TBitmap32& bitmap);

 private:
  int Dots(float millimetres) const;
  int TextWidth(std::u16string_view line) const;

  TBox FBox;
  engine::TBitmapFont FFont;
};

}  // namespace album
