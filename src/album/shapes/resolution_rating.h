#pragma once

namespace album {

// How well a frame's picture prints at its size: 0 acceptable, 1 borderline (amber), 2
// deficient (red). The picture is compared with the pixels the page needs for the frame, or,
// when it is cropped by the frame, with the pixels of the whole picture as scaled at the page's
// resolution, so that zooming in lowers the rating.
class TResolutionRating {
 public:
  enum : int { rrGood = 0, rrLow = 1, rrBad = 2 };

  // Pixel sizes: needed for the frame, of the source, and of the scaled picture.
  struct TSizes {
    int NeededWidth = 0, NeededHeight = 0;
    int SourceWidth = 0, SourceHeight = 0;
    int ScaledWidth = 0, ScaledHeight = 0;
  };

  TResolutionRating(float badRatio, float lowRatio) : FBadRatio(badRatio), FLowRatio(lowRatio) {}

  // stretched: the picture fills the frame exactly, so it is rated against the needed size.
  // ratio is set to the larger quotient of source to compared pixels (0 without a source) and
  // left alone when nothing is rated or the frame is empty.
  int Rate(const TSizes& sizes, bool stretched, bool empty, float& ratio) const;
  // 2 for no target; else by the larger of the two quotients against the two thresholds.
  int RateRatio(int sourceWidth, int sourceHeight, int width, int height) const;

 private:
  float FBadRatio;
  float FLowRatio;
};

}  // namespace album
