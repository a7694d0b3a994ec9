#pragma once

#include <cstdint>

#include "album/effects/fx_data_of.h"
#include "engine/effects/dtp_gradient_effect.h"

namespace album {

// A view onto the engine gradient of a gradient effect: each value reads and writes the
// gradient's (whose setters rebuild and refresh it). A copy without an owner (an undo state)
// keeps the values itself.
class TGradientData : public TFXDataOf<TGradientData> {
 public:
  static constexpr platform::TColor32 kDefaultColor1 = 0x00C0C0C0;

  explicit TGradientData(engine::TdtpGradientEffect* owner = nullptr);

  const std::vector<std::string>& Names() const override;
  engine::TdtpPaletteMethodType paletteMethod() const;
  void SetpaletteMethod(engine::TdtpPaletteMethodType value);
  platform::TColor32 Color1() const;
  void SetColor1(platform::TColor32 value);
  platform::TColor32 Color2() const;
  void SetColor2(platform::TColor32 value);
  int32_t Preset() const;
  void SetPreset(int32_t value);
  int32_t Direction() const;
  void SetDirection(int32_t value);
  int32_t FillMethod() const;
  void SetFillMethod(int32_t value);

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  engine::TdtpGradientEffect* FOwner;
  engine::TdtpPaletteMethodType FPaletteMethod = engine::pmTwoColors;
  platform::TColor32 FColor1 = kDefaultColor1;
  platform::TColor32 FColor2 = 0;
  int32_t FPreset = 0;
  int32_t FDirection = 0;
  int32_t FFillMethod = 0;
};

}  // namespace album
