#pragma once

#include "album/effects/mascara.h"

namespace album {

// Blends a frame picture over the photo.
class TMskMarc : public Tmascara {
 public:
  static constexpr const char* kClassName = "TMskMarc";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Marco"; }
  // The picture stretched and blended over the mask's place; the placeholder overlay clears
  // transparent renderings instead.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;

 protected:
  // The picture blended over the photo; nullptr for none.
  virtual const platform::TBitmap32* Overlay() const { return &MaskPicture(); }
};

}  // namespace album
