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

  // The photo scaled to cover the frame less the margin on each side, inside the margin colour.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;

  int32_t GetWidth() const { return Data().width(); }
  void SetWidth(int32_t value) { Data().Setwidth(value); }
  platform::TColor GetColor() const { return Data().color(); }
  void SetColor(platform::TColor value) { Data().Setcolor(value); }
  int32_t GetActive() const { return Data().active(); }
  void SetActive(int32_t value) { Data().Setactive(value); }

  TMarcData& Data() { return static_cast<TMarcData&>(*GetData()); }
  const TMarcData& Data() const { return static_cast<const TMarcData&>(*GetData()); }
};

}  // namespace album
