#pragma once

#include "album/effects/effect.h"

namespace album {

// The photo in grey tinted warm.
class TSepia : public TEffect {
 public:
  static constexpr const char* kClassName = "TSepia";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Sepia"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }
  // Grey, then warmed: red + 35, green + 20 (each clamped).
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
};

}  // namespace album
