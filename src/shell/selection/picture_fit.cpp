/*
 * Works out the size and centred position of a picture in a box, keeping its proportions apart
 * from rounding.
 */
#include "shell/selection/picture_fit.h"

#include "platform/delphi_math.h"

namespace shell {

TPictureFit::TPlace TPictureFit::Place(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  const double w = width, h = height;
  // In a 100 x 100 box, 60 x 60 is large, but 50 x 90 keeps its size.
  const bool large =
      (w / boxWidth > 0.5 && h / boxHeight > 0.5) || width >= boxWidth || height >= boxHeight;
  int shownWidth = width, shownHeight = height;
  if (large) {
    shownWidth = boxWidth;
    shownHeight = static_cast<int>(platform::DelphiRound(boxWidth / w * h));
    // 100 x 200 in that box would become 200 high, so it ends as 50 x 100.
    if (shownHeight > boxHeight) {
      shownHeight = boxHeight;
      shownWidth = static_cast<int>(platform::DelphiRound(boxHeight / h * w));
    }
  }
  return {(boxWidth - shownWidth) / 2, (boxHeight - shownHeight) / 2, shownWidth, shownHeight};
}

}  // namespace shell
