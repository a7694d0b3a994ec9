#pragma once

#include "album/effects/pre_effect_of.h"

namespace album {

// Blurs the photo by a share of its width, so one strength blurs every picture alike whatever its
// pixel size. The parameter is the strength the editor sets (1 at creation).
class TBlurEffect : public TPreEffectOf<TBlurEffect> {
 public:
  static constexpr const char* kClassName = "TBlurEffect";

  TBlurEffect() : TPreEffectOf(1) {}
  std::string GetName() const override { return "Blurffect"; }
  void Apply(platform::TBitmap32& bitmap) override;
  // The box radius for a picture of this width: width x strength / 300, at least 1.
  int RadiusFor(int width) const;
};

}  // namespace album
