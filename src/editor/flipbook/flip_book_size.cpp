/*
 * Fits the cover's proportions into the preview's limits, width first.
 */
#include "editor/flipbook/flip_book_size.h"

#include "editor/flipbook/flip_book_error.h"
#include "platform/delphi_math.h"

namespace editor {

TFlipBookSize TFlipBookSize::ForPreview(float coverWidth, float coverHeight) {
  // Written as a negation so that NaN is refused too.
  if (!(coverWidth > 0 && coverHeight > 0)) throw EFlipBookError("the cover has no area");
  const double width = coverWidth, height = coverHeight;
  // A 400 x 300 cover would be 600 high, so it becomes 767 x 575.
  const auto byWidth = platform::DelphiRound(kPreviewWidth * height / width);
  if (byWidth <= kPreviewMaxHeight) return {kPreviewWidth, static_cast<int>(byWidth)};
  return {static_cast<int>(platform::DelphiRound(kPreviewMaxHeight * width / height)),
          kPreviewMaxHeight};
}

}  // namespace editor
