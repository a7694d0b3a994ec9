#pragma once

#include "engine/effects/dtp_effect.h"

namespace engine {

// The base of the fills: how strongly a fill replaces each pixel is steered by one channel of the
// source bitmap (Replace 0..2: red, green, blue weighted by alpha; 3: wherever there is alpha,
// weighted by it; 4: wherever there is alpha, fully).
class TdtpReplacementEffect : public TdtpEffect {
 public:
  static constexpr const char* kClassName = "TdtpReplacementEffect";

  const char* ClassName() const override { return kClassName; }
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  uint8_t Replace() const { return FReplace; }
  void SetReplace(uint8_t value) { FReplace = value; }

  // The bitmap being painted itself for kNoSource; may be nullptr.
  const platform::TBitmap32* GetSourceBitmap(const platform::TBitmap32& bitmap) const;
  void GetReplaceWeights(platform::TColor32 pixel, uint8_t& weight, uint8_t& coverage) const;

 protected:
  // Puts fill onto every pixel of bitmap as the source's weights ask; fillAt(x, y) gives the
  // fill colour. Nothing when the source is missing or of another size.
  template <typename FillAt>
  void ReplacePixels(platform::TBitmap32& bitmap, const FillAt& fillAt) const;

 private:
  uint8_t FReplace = 3;
};

// The pixel after the fill f replaced it with weight w and coverage c (both above 0).
platform::TColor32 ReplacedPixel(platform::TColor32 pixel, platform::TColor32 f, uint8_t w,
                                 uint8_t c);

// The weights of one Replace mode, known at compile time so that the pixel loop has no switch.
template <int Mode>
inline void ReplaceWeightsOf(platform::TColor32 pixel, uint8_t& weight, uint8_t& coverage) {
  const uint8_t alpha = platform::AlphaComponent(pixel);
  weight = alpha;
  if constexpr (Mode == 0) coverage = platform::RedComponent(pixel);
  if constexpr (Mode == 1) coverage = platform::GreenComponent(pixel);
  if constexpr (Mode == 2) coverage = platform::BlueComponent(pixel);
  if constexpr (Mode == 3) coverage = alpha > 0 ? 255 : 0;
  if constexpr (Mode == 4) weight = coverage = alpha > 0 ? 255 : 0;
}

template <int Mode, typename FillAt>
void ReplacePixelsOf(const platform::TBitmap32& source, platform::TBitmap32& bitmap,
                     const FillAt& fillAt) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    const platform::TColor32* s = source.ScanLine(y);
    platform::TColor32* d = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      uint8_t w, c;
      ReplaceWeightsOf<Mode>(s[x], w, c);
      if (w == 0 || c == 0) continue;
      const platform::TColor32 f = fillAt(x, y);
      // The common case of an opaque source under an opaque fill needs no arithmetic.
      d[x] = (w == 255 && c == 255 && platform::AlphaComponent(f) == 255)
                 ? f
                 : ReplacedPixel(d[x], f, w, c);
    }
  }
}

template <typename FillAt>
void TdtpReplacementEffect::ReplacePixels(platform::TBitmap32& bitmap, const FillAt& fillAt) const {
  const platform::TBitmap32* source = GetSourceBitmap(bitmap);
  if (!source || source->Width() != bitmap.Width() || source->Height() != bitmap.Height()) return;
  switch (FReplace) {
    case 0:
      return ReplacePixelsOf<0>(*source, bitmap, fillAt);
    case 1:
      return ReplacePixelsOf<1>(*source, bitmap, fillAt);
    case 2:
      return ReplacePixelsOf<2>(*source, bitmap, fillAt);
    case 4:
      return ReplacePixelsOf<4>(*source, bitmap, fillAt);
    default:
      return ReplacePixelsOf<3>(*source, bitmap, fillAt);
  }
}

}  // namespace engine
