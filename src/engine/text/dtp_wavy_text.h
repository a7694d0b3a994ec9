#pragma once

#include <memory>

#include "engine/text/dtp_polygon_text.h"
#include "engine/text/wave_transform.h"

namespace engine {

// A text displaced by two sine waves: WaveX moves points up and down along x, WaveY moves them
// sideways along y.
class TdtpWavyText : public TdtpPolygonText {
 public:
  static constexpr const char* kClassName = "TdtpWavyText";

  TdtpWavyText();
  const char* ClassName() const override { return kClassName; }

  TWaveTransform& WaveX() const { return *FWaveX; }
  TWaveTransform& WaveY() const { return *FWaveY; }

  void TransformOutline(platform::TFixed width, platform::TFixed height) override;
  // The elements "WaveX" and "WaveY"; a missing one leaves its wave as it is.
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // Moves every point by the active waves, both reading the point as it was; nothing when
  // neither wave is active.
  static void WaveOutline(platform::TPolygon32& outline, const TWaveTransform& waveX,
                          const TWaveTransform& waveY);

 private:
  std::unique_ptr<TWaveTransform> FWaveY;
  std::unique_ptr<TWaveTransform> FWaveX;
};

}  // namespace engine
