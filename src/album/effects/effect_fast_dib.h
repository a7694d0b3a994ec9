#pragma once

#include "album/effects/effect.h"

namespace album {

// The base of the per-pixel colour effects that work on the photo's pixels directly.
class TEffectFastDib : public TEffect {
 public:
  static constexpr const char* kClassName = "TEffectFastDib";

  const char* ClassName() const override { return kClassName; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }
};

}  // namespace album
