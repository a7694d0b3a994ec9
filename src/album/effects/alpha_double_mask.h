#pragma once

#include "album/effects/alpha_double_mask_data.h"
#include "album/effects/effect.h"

namespace album {

// Blends a colour layer and takes the photo's alpha from a two-frame picture.
class TAlphaDoubleMask : public TEffect {
 public:
  static constexpr const char* kClassName = "TAlphaDoubleMask";

  TAlphaDoubleMask() { SetParameters(std::make_unique<TAlphaDoubleMaskData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "alphamask2"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameHasPicture() && Data().active() != 0;
  }

  const TAlphaDoubleMaskData& Data() const {
    return static_cast<const TAlphaDoubleMaskData&>(*GetData());
  }
};

}  // namespace album
