#pragma once

#include <memory>
#include <string>

#include "album/effects/alpha_mask_data.h"
#include "album/effects/effect.h"
#include "platform/bitmap32.h"

namespace album {

// Takes the photo's alpha from a mask picture of the masks folder, read at the first painting
// after its name changed.
class TAlphaMask : public TEffect {
 public:
  static constexpr const char* kClassName = "TAlphaMask";

  TAlphaMask() : FMask(std::make_unique<platform::TBitmap32>()) {
    SetParameters(std::make_unique<TAlphaMaskData>());
  }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "alphamask"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameHasPicture() && Data().active() != 0;
  }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // Reads the name's file-name part from the masks folder (or the project store) unless it is
  // the picture loaded; an empty name raises "TAlphaMask.Load(')/" and the frame's file name.
  // A picture that cannot be read goes to the editor's effect-error handler when one is set.
  void Load(const std::string& name);

  int32_t GetActive() const { return Data().active(); }
  void SetActive(int32_t value) { Data().Setactive(value); }
  const std::string& GetMascara() const { return Data().mascara(); }
  const platform::TBitmap32& MaskPicture() const { return *FMask; }
  TAlphaMaskData& Data() { return static_cast<TAlphaMaskData&>(*GetData()); }
  const TAlphaMaskData& Data() const { return static_cast<const TAlphaMaskData&>(*GetData()); }

 private:
  std::unique_ptr<platform::TBitmap32> FMask;
  std::string FLoadedName;
};

}  // namespace album
