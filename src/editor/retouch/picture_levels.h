#pragma once

#include <vector>

#include "platform/bitmap32.h"

namespace editor {

// A picture with its halved copies (each pixel the average of four), so that a view much
// smaller than the picture is stretched from the copy nearest its size, by at most a factor of
// two, rather than from every pixel of the picture. A change of a part of the picture is carried
// down into the part of each copy it covers.
class TPictureLevels {
 public:
  // The copies of picture down to a side of kSmallest; picture is kept by reference and must
  // outlive this.
  void Build(const platform::TBitmap32& picture);
  // The picture changed inside rect: the copies follow there.
  void Update(const platform::TRect& rect);
  // The smallest of the picture and its copies that still covers width x height.
  const platform::TBitmap32& For(int width, int height) const;

  static constexpr int kSmallest = 16;

 private:
  const platform::TBitmap32* FPicture = nullptr;
  std::vector<platform::TBitmap32> FCopies;
};

}  // namespace editor
