#pragma once

#include <memory>
#include <string>

#include "album/effects/alpha_double_mask_data.h"
#include "album/effects/effect.h"
#include "platform/bitmap32.h"

namespace album {

// Blends a colour layer over the photo and takes its alpha from an alpha layer: the first two
// pictures of an MNG of the second masks folder, read at the first painting after the name
// changed.
class TAlphaDoubleMask : public TEffect {
 public:
  static constexpr const char* kClassName = "TAlphaDoubleMask";

  TAlphaDoubleMask()
      : FColour(std::make_unique<platform::TBitmap32>()),
        FAlpha(std::make_unique<platform::TBitmap32>()) {
    SetParameters(std::make_unique<TAlphaDoubleMaskData>());
  }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "alphamask2"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameHasPicture() && Data().active() != 0;
  }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // As TAlphaMask::Load (the editor's handler included), but an empty name fails in the reader.
  void Load(const std::string& name);

  int32_t GetActive() const { return Data().active(); }
  void SetActive(int32_t value) { Data().Setactive(value); }
  const std::string& GetMascara() const { return Data().mascara(); }
  TAlphaDoubleMaskData& Data() { return static_cast<TAlphaDoubleMaskData&>(*GetData()); }
  const TAlphaDoubleMaskData& Data() const {
    return static_cast<const TAlphaDoubleMaskData&>(*GetData());
  }

 private:
  std::unique_ptr<platform::TBitmap32> FColour;
  std::unique_ptr<platform::TBitmap32> FAlpha;
  std::string FLoadedName;
};

}  // namespace album
