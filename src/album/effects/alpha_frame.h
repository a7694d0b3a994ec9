#pragma once

#include "album/effects/alpha_frame_data.h"
#include "album/effects/effect.h"

namespace album {

// Blends a frame picture (or a two-frame picture) over the photo.
class TAlphaFrame : public TEffect {
 public:
  static constexpr const char* kClassName = "TAlphaFrame";

  TAlphaFrame() { SetParameters(std::make_unique<TAlphaFrameData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "alphaframe"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameShowsPhoto() && Data().active() != 0;
  }

  TAlphaFrameData& Data() { return static_cast<TAlphaFrameData&>(*GetData()); }
  const TAlphaFrameData& Data() const { return static_cast<const TAlphaFrameData&>(*GetData()); }
};

}  // namespace album
