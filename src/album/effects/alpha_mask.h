#pragma once

#include "album/effects/alpha_mask_data.h"
#include "album/effects/effect.h"

namespace album {

// Takes the photo's alpha from a mask picture.
class TAlphaMask : public TEffect {
 public:
  static constexpr const char* kClassName = "TAlphaMask";

  TAlphaMask() { SetParameters(std::make_unique<TAlphaMaskData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "alphamask"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameHasPicture() && Data().active() != 0;
  }

  const TAlphaMaskData& Data() const { return static_cast<const TAlphaMaskData&>(*GetData()); }
};

}  // namespace album
