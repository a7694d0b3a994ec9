#pragma once

#include "engine/effects/dtp_effect.h"

namespace engine {

// Turns alpha into a blend of two colours: opaque pixels take the first, transparent ones the
// second. The colours are not saved.
class TdtpAlphaToColorEffect : public TdtpEffect {
 public:
  static constexpr const char* kClassName = "TdtpAlphaToColorEffect";

  const char* ClassName() const override { return kClassName; }
  void PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;

  platform::TColor32 Color1() const { return FColor1; }
  void SetColor1(platform::TColor32 value) { FColor1 = value; }
  platform::TColor32 Color2() const { return FColor2; }
  void SetColor2(platform::TColor32 value) { FColor2 = value; }

 private:
  platform::TColor32 FColor1 = platform::clBlack32;
  platform::TColor32 FColor2 = platform::clWhite32;
};

}  // namespace engine
