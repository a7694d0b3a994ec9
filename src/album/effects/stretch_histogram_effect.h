#pragma once

#include "album/effects/levels.h"
#include "album/effects/pre_effect_of.h"

namespace album {

// Automatic levels. It changes nothing before the crop: the frame computes the levels from the
// source and applies them after resampling, as the production export does.
class TStretchHistogramEffect : public TPreEffectOf<TStretchHistogramEffect> {
 public:
  static constexpr const char* kClassName = "TStretchHistogramEffect";

  static const char* GetTypeName() { return kClassName; }
  std::string GetName() const override { return "StretchHistogramEffect"; }
  // The levels of the picture; for no picture the levels stay as they are.
  void ComputeLevels(const platform::TBitmap32* bitmap, TLevelsParams& levels) const {
    if (bitmap) ComputeAutoLevels(*bitmap, levels);
  }
};

}  // namespace album
