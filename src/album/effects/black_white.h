#pragma once

#include "album/effects/effect.h"

namespace album {

// The photo in grey.
class TBlackWhite : public TEffect {
 public:
  static constexpr const char* kClassName = "TBlackWhite";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Blanco y negro"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }
  // The photo's rectangle in grey, whenever the engine runs it.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
};

}  // namespace album
