#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace album {

// One marked eye: a rectangle as fractions of the picture's width (left, width) and height
// (top, height), so that it holds at any resolution, and the point the retouch window handed
// over, kept with the region.
class TRedEyeEffect {
 public:
  TRedEyeEffect(int32_t x, int32_t y, float left, float top, float width, float height)
      : FX(x), FY(y), FLeft(left), FTop(top), FWidth(width), FHeight(height) {}

  int32_t X() const { return FX; }
  int32_t Y() const { return FY; }
  float Left() const { return FLeft; }
  float Top() const { return FTop; }
  float Width() const { return FWidth; }
  float Height() const { return FHeight; }

  bool operator==(const TRedEyeEffect&) const = default;

 private:
  int32_t FX;
  int32_t FY;
  float FLeft;
  float FTop;
  float FWidth;
  float FHeight;
};

using TRedEyeList = std::vector<TRedEyeEffect>;

// "left#top#width#height#x#y@" per region, the fractions with three decimals.
std::string RedEyeListText(const TRedEyeList& list);
// Appends the regions of such a text. Never raises: unreadable numbers and fields without their
// "#" read 0, text after the last "@" is ignored.
void ParseRedEyeList(std::string text, TRedEyeList& list);

}  // namespace album
