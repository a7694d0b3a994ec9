#include "album/shapes/guide_marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/blend.h"
#include "platform/blend_lanes.h"

namespace album {
namespace {

// Both colours of the pattern have this alpha, so a row mixes with one constant weight.
constexpr uint32_t kPatternAlpha = TGuideMarks::kPatternLight >> 24;
static_assert(TGuideMarks::kPatternDark >> 24 == kPatternAlpha);

// One row of the checkerboard from r's left edge on, light squares first or dark: its colours,
// and the pattern's share of the blend of each pixel (BlendLineEx's lane mix), so that a pixel
// costs only the target's share.
struct TPatternRow {
  TPatternRow(int offset, int count, bool lightFirst) : Colors(count), RB(count), AG(count) {
    for (int i = 0; i < count; ++i) {
      const bool firstSquare = ((offset + i) & TGuideMarks::kPatternSquare) == 0;
      Colors[i] =
          firstSquare == lightFirst ? TGuideMarks::kPatternLight : TGuideMarks::kPatternDark;
      const platform::lanes::TLaneTerms terms =
          platform::lanes::WeightedLanes(Colors[i] | 0xFF000000u, kPatternAlpha);
      RB[i] = terms.RB;
      AG[i] = terms.AG;
    }
  }
  std::vector<platform::TColor32> Colors;
  // Apart, so that the row's loop reads each in one stream.
  std::vector<uint32_t> RB, AG;
};

[[gnu::target_clones("avx2", "default")]] bool AllOpaque(const platform::TColor32* row, int count) {
  platform::TColor32 all = 0xFFFFFFFFu;
  for (int i = 0; i < count; ++i) all &= row[i];
  return (all >> 24) == 0xFF;
}

// The pattern blended over the row.
[[gnu::target_clones("avx2", "default")]] void BlendRow(const uint32_t* rb, const uint32_t* ag,
                                                        platform::TColor32* row, int count) {
  for (int i = 0; i < count; ++i)
    row[i] = platform::lanes::MixWithLanes({rb[i], ag[i]}, row[i], kPatternAlpha);
}

// Merging onto opaque pixels gives what blending gives, and blending is the faster row. The row
// goes in pieces small enough that the test leaves each piece in the cache for the blend.
void CombineRow(const TPatternRow& pattern, platform::TColor32* row, platform::TCombineMode mode) {
  constexpr int kPiece = 512;
  const int count = static_cast<int>(pattern.Colors.size());
  for (int i = 0; i < count; i += kPiece) {
    const int n = std::min(kPiece, count - i);
    if (mode == platform::cmMerge && !AllOpaque(row + i, n))
      platform::MergeLineEx(pattern.Colors.data() + i, row + i, n, 255);
    else
      BlendRow(pattern.RB.data() + i, pattern.AG.data() + i, row + i, n);
  }
}

}  // namespace

void TGuideMarks::PaintPattern(platform::TBitmap32& target, const platform::TRect& r) {
  const platform::TRect& clip = target.ClipRect();
  const int left = std::max(r.Left, clip.Left), right = std::min(r.Right, clip.Right);
  const int top = std::max(r.Top, clip.Top), bottom = std::min(r.Bottom, clip.Bottom);
  if (left >= right || top >= bottom) return;
  // Rows with bit 3 of their offset set start light; the others start dark.
  const TPatternRow lightRow(left - r.Left, right - left, true);
  const TPatternRow darkRow(left - r.Left, right - left, false);
  for (int y = top; y < bottom; ++y) {
    const bool light = ((y - r.Top) & kPatternSquare) != 0;
    CombineRow(light ? lightRow : darkRow, target.PixelPtr(left, y), target.CombineMode());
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
