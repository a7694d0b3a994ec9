#pragma once

namespace shell {

// Where a product or cover picture of W x H is drawn in a box of Bw x Bh: scaled to the box's
// width (or height, when that is too tall) when it is large for the box, else at its own size;
// centred either way. Class methods only.
class TPictureFit {
 public:
  struct TPlace {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TPlace&) const = default;
  };

  // An empty picture or box gives an empty place.
  static TPlace Place(int width, int height, int boxWidth, int boxHeight);
};

}  // namespace shell
