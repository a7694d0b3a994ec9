#include "album/shapes/guide_marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/blend.h"

namespace album {
namespace {

// One row of the checkerboard from r's left edge on: squares of light from lightFirst.
std::vector<platform::TColor32> PatternRow(int offset, int count, bool lightFirst) {
  std::vector<platform::TColor32> row(count);
  for (int i = 0; i < count; ++i) {
    const bool firstSquare = ((offset + i) & TGuideMarks::kPatternSquare) == 0;
    row[i] = firstSquare == lightFirst ? TGuideMarks::kPatternLight : TGuideMarks::kPatternDark;
  }
  return row;
}

}  // namespace

void TGuideMarks::PaintPattern(platform::TBitmap32& target, const platform::TRect& r) {
  const platform::TRect& clip = target.ClipRect();
  const int left = std::max(r.Left, clip.Left), right = std::min(r.Right, clip.Right);
  const int top = std::max(r.Top, clip.Top), bottom = std::min(r.Bottom, clip.Bottom);
  if (left >= right || top >= bottom) return;
  // Rows with bit 3 of their offset set start light; the others start dark.
  const std::vector<platform::TColor32> lightRow = PatternRow(left - r.Left, right - left, true);
  const std::vector<platform::TColor32> darkRow = PatternRow(left - r.Left, right - left, false);
  for (int y = top; y < bottom; ++y) {
    const bool light = ((y - r.Top) & kPatternSquare) != 0;
    const platform::TColor32* pattern = (light ? lightRow : darkRow).data();
    if (target.CombineMode() == platform::cmMerge)
      platform::MergeLineEx(pattern, target.PixelPtr(left, y), right - left, 255);
    else
      platform::BlendLineEx(pattern, target.PixelPtr(left, y), right - left, 255);
  }
}

bool TGuideMarks::Visible(const engine::TdtpShape& shape, float grid) {
  const platform::TFloatPoint origin = shape.LocalToDevice({0, 0});
  const platform::TFloatPoint step = shape.LocalToDevice({grid, grid});
  return std::fabs(step.X - origin.X) >= 1 && std::fabs(step.Y - origin.Y) >= 1;
}

void TGuideMarks::PaintGrid(platform::TBitmap32& target, const engine::TdtpShape& shape, float grid,
                            platform::TColor32 color) {
  const int columns = static_cast<int>(shape.DocWidth() / grid);
  const int rows = static_cast<int>(shape.DocHeight() / grid);
  const int top = shape.GetDeviceTop(), bottom = shape.GetDeviceBottom();
  const int left = shape.GetDeviceLeft(), right = shape.GetDeviceRight();
  for (int c = 1; c < columns; ++c) {
    const int x = shape.LocalToDevicePoint({c * grid, 0}).X;
    target.FillRectS({x, top + 1, x + 1, bottom - 1}, color);
  }
  for (int d = 1; d < rows; ++d) {
    const int y = shape.LocalToDevicePoint({0, d * grid}).Y;
    target.FillRectS({left + 1, y, right - 1, y + 1}, color);
  }
}

void TGuideMarks::PaintDots(platform::TBitmap32& target, const engine::TdtpShape& shape, float grid,
                            platform::TColor32 color) {
  const int columns = static_cast<int>(shape.DocWidth() / grid);
  const int rows = static_cast<int>(shape.DocHeight() / grid);
  for (int c = 1; c <= columns; ++c) {
    const int x = shape.LocalToDevicePoint({c * grid, 0}).X;
    for (int d = 1; d <= rows; ++d)
      target.SetPixelS(x, shape.LocalToDevicePoint({0, d * grid}).Y, color);
  }
}

}  // namespace album
