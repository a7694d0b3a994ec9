/*
 * Holds the parts of a replacing fill that need no template: loading and saving the mode, choosing
 * the bitmap that steers the fill, and mixing one fill colour into one pixel.
 */
#include "engine/effects/dtp_replacement_effect.h"

#include <algorithm>

#include "engine/pixels/bitmap_utils.h"
#include "engine/storage/xml_values.h"

namespace engine {

using platform::TColor32;

void TdtpReplacementEffect::LoadFromXml(pugi::xml_node node) {
  TdtpEffect::LoadFromXml(node);
  // An element without Replace loads as mode 0, not as the 3 a new effect starts with.
  FReplace = static_cast<uint8_t>(ReadInteger(node, "Replace", 0));
}

void TdtpReplacementEffect::SaveToXml(pugi::xml_node node) {
  TdtpEffect::SaveToXml(node);
  WriteInteger(node, "Replace", FReplace, 0);
}

const platform::TBitmap32* TdtpReplacementEffect::GetSourceBitmap(
    const platform::TBitmap32& bitmap) const {
  return Source() == kNoSource ? &bitmap : SourceBitmap();
}

void TdtpReplacementEffect::GetReplaceWeights(TColor32 pixel, uint8_t& weight,
                                              uint8_t& coverage) const {
  switch (FReplace) {
    case 0:
      return ReplaceWeightsOf<0>(pixel, weight, coverage);
    case 1:
      return ReplaceWeightsOf<1>(pixel, weight, coverage);
    case 2:
      return ReplaceWeightsOf<2>(pixel, weight, coverage);
    case 4:
      return ReplaceWeightsOf<4>(pixel, weight, coverage);
    // An unlisted mode works as mode 3, as it does in ReplacePixels.
    default:
      return ReplaceWeightsOf<3>(pixel, weight, coverage);
  }
}

TColor32 ReplacedPixel(TColor32 pixel, TColor32 f, uint8_t w, uint8_t c) {
  // The result's alpha comes from the fill and the weight, not from the old pixel: fill alpha 128
  // at weight 128 gives 128 * 128 / 255 = 64.
  const auto alpha = static_cast<uint8_t>(std::min(255u, platform::AlphaComponent(f) * w / 255u));
  const TColor32 colour = c == 255 ? f : BlendPixelOver(f, pixel, c);
  return platform::SetAlpha(colour, alpha);
}

}  // namespace engine
