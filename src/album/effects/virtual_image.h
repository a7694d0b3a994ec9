#pragma once

#include "album/effects/effect.h"
#include "album/effects/virtual_image_data.h"

namespace album {

// Keeps a frame's picture out of the output: DisabledPreview erases it from transparent
// renderings, DisabledPrint tells the frame to draw no picture there.
class TVirtualImage : public TEffect {
 public:
  static constexpr const char* kClassName = "TVirtualImage";

  TVirtualImage() { SetParameters(std::make_unique<TVirtualImageData>(this)); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "virtual image"; }
  bool MustOperate(const engine::TdtpPaintInfo& info) const override {
    return !(FDisabledPreview && info.Mode == engine::dtTransparent);
  }

  // Erases the frame (transparent white) where MustOperate says no.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // "disabledprint" and "disabledpreview" after the base's, each false when absent.
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;
  // The base's, then both flags from a virtual image.
  void AssignData(engine::TdtpEffect& source) override;

  bool DisabledPrint() const { return FDisabledPrint; }
  void SetDisabledPrint(bool value) { FDisabledPrint = value; }
  bool DisabledPreview() const { return FDisabledPreview; }
  void SetDisabledPreview(bool value) { FDisabledPreview = value; }

 private:
  bool FDisabledPrint = false;
  bool FDisabledPreview = false;
};

}  // namespace album
