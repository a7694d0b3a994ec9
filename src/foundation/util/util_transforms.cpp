// The bitmap transforms, geometry and texts of TUtil.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/util/util.h"
#include "platform/delphi_math.h"
#include "platform/guid.h"

namespace foundation {
namespace {

using platform::TBitmap32;
using platform::TColor32;

// A rounded 180/pi (about 57.2958). RotatePoint's results depend on this exact value, so a more
// precise one can move rounded coordinates.
constexpr double kDegreesPerRadian = 57.3;
// The index is the position's number, so the order must follow the pp constants that StrToPosition
// loops over.
constexpr std::array<const char*, 4> kPositionNames = {"none", "bottomleft", "bottomright",
                                                       "bottomcenter"};
constexpr std::array<const char*, 4> kRateAngleNames = {"0", "1", "2", "3"};

int Round(double value) { return int(platform::DelphiRound(value)); }

// Reading outside the source's clip rectangle gives its outer colour instead of touching memory
// out of bounds. A clip rectangle smaller than the bitmap therefore also hides pixels from the
// transforms.
TColor32 ReadClipped(const TBitmap32& source, int x, int y) {
  return source.ClipRect().Contains(x, y) ? source.Pixel(x, y) : source.OuterColor();
}

// Builds the result of width x height whose pixel (x, y) is the source's pixel at sourceAt(x, y),
// then gives the bitmap that size and the result's pixels.
template <typename TSourceAt>
void Transform(TBitmap32& bitmap, int width, int height, TSourceAt sourceAt) {
  // The pixels go to a separate bitmap because the source is still being read; writing in place
  // would overwrite pixels that later positions need.
  TBitmap32 result;
  try {
    result.SetSize(width, height);
  } catch (const platform::ESetsize& error) {
    // Rethrown under the type and prefix of this module. At this point the caller's bitmap has not
    // been changed.
    throw ESetsize2(std::string("rotatenodib:") + error.what());
  }
  for (int y = 0; y < height; ++y) {
    TColor32* row = result.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const platform::TPoint at = sourceAt(x, y);
      row[x] = ReadClipped(bitmap, at.X, at.Y);
    }
  }
  try {
    // Resizing has to wait until the loop has read every source pixel.
    bitmap.SetSize(width, height);
  } catch (const platform::ESetsize& error) {
    throw ESetsize2(std::string("rotatenodib:") + error.what());
  }
  std::copy_n(result.Bits(), size_t(width) * size_t(height), bitmap.Bits());
}

// The shorter side over the longer.
double ShortToLong(int width, int height) {
  // Lies above 0 and up to 1 for positive sides. Callers rule out zero sides first, and must
  // compare the sides themselves, as the ratio is the same for 3 x 2 and 2 x 3.
  return double(std::min(width, height)) / double(std::max(width, height));
}

}  // namespace

void TUtil::FlipVertical(TBitmap32& bitmap) {
  const int h = bitmap.Height();
  Transform(bitmap, bitmap.Width(), h, [h](int x, int y) {
    // With h = 3, row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    return platform::TPoint{x, h - 1 - y};
  });
}

void TUtil::FlipHorizontal(TBitmap32& bitmap) {
  const int w = bitmap.Width();
  Transform(bitmap, w, bitmap.Height(), [w](int x, int y) {
    return platform::TPoint{w - 1 - x, y};
  });
}

// Turns count clockwise quarters. Values other than 1, 2 and 3, including 0, 4 and negatives,
// leave the bitmap as it is.
void TUtil::RotateQuarterTurns(TBitmap32& bitmap, int turns) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  switch (turns) {
    case 1:  // the result's column x is the source's row h - 1 - x
      // Width and height change places: a 3 x 2 bitmap becomes 2 x 3, and its top left pixel comes
      // from the source's bottom left, (0, 1).
      Transform(bitmap, h, w, [h](int x, int y) { return platform::TPoint{y, h - 1 - x}; });
      break;
    case 2:
      Transform(bitmap, w, h, [w, h](int x, int y) {
        return platform::TPoint{w - 1 - x, h - 1 - y};
      });
      break;
    case 3:
      // The opposite quarter: the result's top left pixel comes from the source's top right, (w -
      // 1, 0).
      Transform(bitmap, h, w, [w](int x, int y) { return platform::TPoint{w - 1 - y, x}; });
      break;
    default:
      break;
  }
}

// Turns the point about the origin, so callers wanting another centre must shift it before and
// after. (10, 0) by 90 degrees gives (0, 10), clockwise where y grows downwards. The point comes
// by value, so rotated may be the same variable.
void RotatePoint(platform::TPoint point, platform::TPoint& rotated, double angle) {
  const double a = angle / kDegreesPerRadian;
  rotated.X = Round(std::cos(a) * point.X - std::sin(a) * point.Y);
  rotated.Y = Round(std::sin(a) * point.X + std::cos(a) * point.Y);
}

// Finds the size with the source's proportions that fills the box, one side equal to the box's and
// the other at least as long, up to rounding. Box 200 x 100 with source 300 x 200: b = 0.5 <= s =
// 0.67, so 200 x 133. Source 400 x 100: s = 0.25, so the height decides and gives 400 x 100.
void TUtil::CoverSize(int boxWidth, int boxHeight, platform::TPoint source,
                      platform::TPoint& size) {
  const int W = boxWidth, H = boxHeight, w = source.X, h = source.Y;
  // A zero side would make the ratios below divide by zero, so the answer is an empty size.
  if (W == 0 || H == 0 || w == 0 || h == 0) {
    size = {0, 0};
    return;
  }
  const double s = ShortToLong(w, h);
  const double b = ShortToLong(W, H);
  const platform::TPoint byWidth{W, Round(W / s)};
  const platform::TPoint byHeight{Round(H / s), H};
  if (W > H)
    size = h >= w ? byWidth : b <= s ? platform::TPoint{W, Round(W * s)} : byHeight;
  else if (H > W)
    size = w > h ? byHeight : b <= s ? platform::TPoint{Round(H * s), H} : byWidth;
  else
    size = w >= h ? byHeight : byWidth;
}

// The counterpart of CoverSize: the size stays within the box, up to rounding, and small sources
// are enlarged to it. Box 200 x 100 with source 300 x 200 gives 150 x 100; source 400 x 100 gives
// 200 x 50; the upright 200 x 300 takes the full height and gives 67 x 100.
void TUtil::ContainSize(int boxWidth, int boxHeight, int sourceWidth, int sourceHeight, int& width,
                        int& height) {
  const int W = boxWidth, H = boxHeight, w = sourceWidth, h = sourceHeight;
  if (W == 0 || H == 0 || w == 0 || h == 0) {
    width = height = 0;
    return;
  }
  const double s = ShortToLong(w, h);
  const double b = ShortToLong(W, H);
  platform::TPoint size;
  if (W > H)
    size = w > h ? (b <= s ? platform::TPoint{Round(H / s), H} : platform::TPoint{W, Round(W * s)})
                 : platform::TPoint{Round(H * s), H};
  else if (H > W)
    size = h > w ? (b <= s ? platform::TPoint{W, Round(W / s)} : platform::TPoint{Round(H * s), H})
                 : platform::TPoint{W, Round(W * s)};
  else
    size = w > h ? platform::TPoint{W, Round(W * s)} : platform::TPoint{Round(H * s), H};
  width = size.X;
  height = size.Y;
}

std::string TUtil::PositionToStr(int position) {
  // An unknown number gives "?", which StrToPosition turns into ppNone.
  if (position < 0 || position >= int(kPositionNames.size())) return "?";
  return kPositionNames[size_t(position)];
}

int TUtil::StrToPosition(const std::string& text) {
  // The search skips "none", since that text and unknown ones both end in ppNone.
  for (int position = ppBottomLeft; position <= ppBottomCenter; ++position)
    if (text == kPositionNames[size_t(position)]) return position;
  return ppNone;
}

void TUtil::RateAngleToStr(int turns, std::string& text) {
  // Out of range, the caller's text stays unchanged.
  if (turns >= 0 && turns < int(kRateAngleNames.size())) text = kRateAngleNames[size_t(turns)];
}

int TUtil::StrToRateAngle(const std::string& text) {
  for (size_t turns = 0; turns < kRateAngleNames.size(); ++turns)
    if (text == kRateAngleNames[turns]) return int(turns);
  // Unlike StrToPosition there is no fallback: a text other than exactly "0" to "3" throws.
  throw EUtilError("Error en \"strToRateAngle\"=>Imposible realizar la conversion");
}

std::string TUtil::NewGuidString() { return platform::NewGuidString(); }

}  // namespace foundation
