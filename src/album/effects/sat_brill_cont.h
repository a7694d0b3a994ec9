#pragma once

#include "album/effects/effect.h"
#include "album/effects/sat_brill_cont_data.h"

namespace album {

// Contrast, brightness and saturation of the photo.
class TSatBrillCont : public TEffect {
 public:
  static constexpr const char* kClassName = "TSatBrillCont";

  TSatBrillCont() { SetParameters(std::make_unique<TSatBrillContData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Saturacion/Brillo/Contraste"; }
  const TFXData* GetMaxData() const override;
  const TFXData* GetMinData() const override;
  const TFXData* GetDefaultData() const override;
  bool MustOperate(const engine::TdtpPaintInfo& info) const override;
  // Contrast, then brightness, then saturation, on the photo's rectangle.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // The saturation step's percentage: Sat - 255, limited to -127..127.
  static int8_t SaturationPercent(int sat);

  TSatBrillContData& Data() { return static_cast<TSatBrillContData&>(*GetData()); }
  const TSatBrillContData& Data() const {
    return static_cast<const TSatBrillContData&>(*GetData());
  }
};

}  // namespace album
