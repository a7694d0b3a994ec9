#pragma once

#include <filesystem>

#include "album/effects/msk_marc.h"
#include "platform/geometry.h"

namespace album {

// The resolution alert icon of a photo frame: amber at the limit, red below it; at most one of
// the two is on. The icon is drawn on screen only, upright in the frame's top-right corner
// whatever the frame's flips, and the place it was drawn at is kept for the frame's hint.
class TAlertEffect : public TMskMarc {
 public:
  static constexpr const char* kClassName = "TAlertEffect";
  // Under the installation's resources folder.
  static constexpr const char* kAmberIcon = "udocument/ambar.png";
  static constexpr const char* kRedIcon = "udocument/rojo.png";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Alerta"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return FAmber || FRed; }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;

  // Reads both icons from the resources folder, once at start; a missing or unreadable file
  // raises and leaves the icons as they were. Until then no icon is drawn.
  static void LoadIcons(const std::filesystem::path& resourcesFolder);
  static void ReleaseIcons();

  bool Amber() const { return FAmber; }
  void SetAmber(bool value);
  bool Red() const { return FRed; }
  void SetRed(bool value);
  // Where the icon was last drawn, in the frame's unflipped buffer pixels; empty before.
  const platform::TRect& IconRect() const { return FIconRect; }

 private:
  bool Draws(const platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) const;
  void RefreshFrame(bool changed);

  bool FAmber = false;
  bool FRed = false;
  platform::TRect FIconRect{};
};

}  // namespace album
