#pragma once

#include "album/effects/msk_marc.h"

namespace album {

// The resolution alert icon of a photo frame: amber at the limit, red below it; at most one of
// the two is on.
class TAlertEffect : public TMskMarc {
 public:
  static constexpr const char* kClassName = "TAlertEffect";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Alerta"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return FAmber || FRed; }

  // The icon in the frame's top-right corner as it shows after the frame's own flips; screen
  // renderings of frames with a photo of the user's only.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void ChangeFolder(const std::filesystem::path& /*folder*/) override {}

  // Where the icon was last drawn, in the frame's unflipped device pixels.
  int IconLeft() const { return FIconLeft; }
  int IconTop() const { return FIconTop; }
  int IconWidth() const { return FIconWidth; }
  int IconHeight() const { return FIconHeight; }

  bool Amber() const { return FAmber; }
  void SetAmber(bool value);
  bool Red() const { return FRed; }
  void SetRed(bool value);

 private:
  bool Shows(const engine::TdtpPaintInfo& info) const;
  // A full refresh of the frame when the switch changed, unless the album is in bulk work.
  void Switched(bool changed);

  int FIconLeft = 0, FIconTop = 0, FIconWidth = 0, FIconHeight = 0;
  bool FAmber = false;
  bool FRed = false;
};

}  // namespace album
