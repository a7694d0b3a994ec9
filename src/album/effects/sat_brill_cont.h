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

  TSatBrillContData& Data() { return static_cast<TSatBrillContData&>(*GetData()); }
  const TSatBrillContData& Data() const {
    return static_cast<const TSatBrillContData&>(*GetData());
  }
};

}  // namespace album
