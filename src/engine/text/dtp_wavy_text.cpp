/*
 * Bends the outline of a polygon text along up to two sine waves, each owned by the text and laid
 * out again through it when changed. TransformOutline hands the outline and both waves to the
 * static WaveOutline, which works on 16.16 fixed-point points in place.
 */
#include "engine/text/dtp_wavy_text.h"

#include "engine/pixels/fixed_math.h"
#include "engine/storage/xml_values.h"

namespace engine {

using platform::TFixedPoint;

TdtpWavyText::TdtpWavyText()
    : FWaveY(std::make_unique<TWaveTransform>(this)),
      FWaveX(std::make_unique<TWaveTransform>(this)) {
  SetSubdivideEdges(true);
  SetAutoOrigin(true);
}

void TdtpWavyText::WaveOutline(platform::TPolygon32& outline, const TWaveTransform& waveX,
                               const TWaveTransform& waveY) {
  const bool alongX = waveX.IsActive(), alongY = waveY.IsActive();
  if (!alongX && !alongY) return;
  // An inactive wave may have length 0, which makes its factor infinite, so its curve is built but
  // not called.
  const TWaveTransform::TCurve curveX(waveX), curveY(waveY);
  for (TFixedPoint& p : outline.Points()) {
    const double x = FixedToDouble(p.X), y = FixedToDouble(p.Y);
    // With length 40, amplitude 2 and shift 0, x = 10 gives sin(pi/2) * 2 * 65536 = 131072, so Y
    // drops by 2.0.
    if (alongX) p.Y = SaturateFixed(int64_t{p.Y} - RoundFixed(curveX(x)));
    if (alongY) p.X = SaturateFixed(int64_t{p.X} - RoundFixed(curveY(y)));
  }
}

void TdtpWavyText::TransformOutline(platform::TFixed, platform::TFixed) {
  WaveOutline(Outline(), *FWaveX, *FWaveY);
}

void TdtpWavyText::LoadFromXml(pugi::xml_node node) {
  // The waves first: the base lays the text out.
  if (pugi::xml_node wave = FindNode(node, "WaveX")) FWaveX->LoadFromXml(wave);
  if (pugi::xml_node wave = FindNode(node, "WaveY")) FWaveY->LoadFromXml(wave);
  TdtpPolygonText::LoadFromXml(node);
}

void TdtpWavyText::SaveToXml(pugi::xml_node node) {
  TdtpPolygonText::SaveToXml(node);
  FWaveX->SaveToXml(AddNode(node, "WaveX"));
  FWaveY->SaveToXml(AddNode(node, "WaveY"));
}

}  // namespace engine
