#pragma once

#include <array>

#include "album/effects/mascara.h"

namespace album {

// Up to two state markers in a shape's corner; never on cliparts.
class TStateIcon : public Tmascara {
 public:
  static constexpr const char* kClassName = "TStateIcon";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "TStateIcon"; }
  bool MustOperate(const engine::TdtpPaintInfo& info) const override;
  // The markers that are on, a quarter of their size, leftwards from the bottom-right corner,
  // 5 pixels apart; screen renderings only.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void ChangeFolder(const std::filesystem::path& /*folder*/) override {}

  bool Marker(int index) const { return FMarkers.at(index); }
  void SetMarker(int index, bool on) { FMarkers.at(index) = on; }

 private:
  std::array<bool, 2> FMarkers = {false, false};
};

}  // namespace album
