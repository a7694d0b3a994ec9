#pragma once

#include "album/effects/effect_fast_dib.h"
#include "album/effects/rgb_data.h"

namespace album {

// A colour balance that the photo's pipeline reads; it paints nothing itself.
class TRGB : public TEffectFastDib {
 public:
  static constexpr const char* kClassName = "TRGB";

  TRGB() { SetParameters(std::make_unique<TRGBData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "RGB"; }
  const TFXData* GetMaxData() const override;
  const TFXData* GetMinData() const override;
  const TFXData* GetDefaultData() const override;
  bool MustOperate(const engine::TdtpPaintInfo& info) const override;

  const TRGBData& Data() const { return static_cast<const TRGBData&>(*GetData()); }
};

}  // namespace album
