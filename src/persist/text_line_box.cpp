#include "persist/text_line_box.h"

#include <cmath>

#include "album/shapes/text_shape.h"

namespace persist {
namespace {

// The box grows with the font but not in proportion (the waves' amplitude is fixed): a few
// secant steps on the box's longer side reach the stored size well within a float's precision.
constexpr int kMaxSteps = 12;
constexpr float kTolerance = 1e-6f;

float SideAtFont(album::TTextShape& line, float fontHeight, bool across) {
  line.SetFontHeight(fontHeight);
  return across ? line.DocWidth() : line.DocHeight();
}

}  // namespace

void RestoreTextLineBox(album::TTextShape& line, float width, float height) {
  if (!line.AutoSize() || !(width > 0) || !(height > 0)) return;
  const bool across = width >= height;
  const float target = across ? width : height;
  float font0 = line.GetFontHeight();
  float side0 = across ? line.DocWidth() : line.DocHeight();
  if (side0 > 0) {
    float font1 = font0 * target / side0;
    for (int step = 0; step < kMaxSteps; ++step) {
      const float side1 = SideAtFont(line, font1, across);
      if (std::fabs(side1 - target) <= kTolerance * target || side1 == side0) break;
      const float next = font1 + (target - side1) * (font1 - font0) / (side1 - side0);
      if (!(next > 0) || !std::isfinite(next)) break;
      font0 = font1;
      side0 = side1;
      font1 = next;
    }
  }
  // The stored size itself, without scaling the font again.
  const bool scales = line.ScaleFontOnResize();
  line.SetScaleFontOnResize(false);
  line.SetDocBounds(line.DocLeft(), line.DocTop(), width, height);
  line.SetScaleFontOnResize(scales);
}

}  // namespace persist
