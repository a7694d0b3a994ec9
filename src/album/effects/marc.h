#pragma once

#include "album/effects/effect.h"
#include "album/effects/marc_data.h"

namespace album {

// A coloured margin around the reduced photo.
class TMarc : public TEffect {
 public:
  static constexpr const char* kClassName = "TMarc";

  TMarc() { SetParameters(std::make_unique<TMarcData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "margin"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameShowsPhoto() && Data().active() != 0;
  }

  TMarcData& Data() { return static_cast<TMarcData&>(*GetData()); }
  const TMarcData& Data() const { return static_cast<const TMarcData&>(*GetData()); }
};

}  // namespace album
