#pragma once

#include "engine/text/dtp_polygon_text.h"

namespace engine {

// A text bent along a circular arc spanning twice CurveAngle degrees: a positive angle arches it
// over a circle below, a negative one hangs it under a circle above.
class TdtpCurvedText : public TdtpPolygonText {
 public:
  static constexpr const char* kClassName = "TdtpCurvedText";
  // Below this angle (degrees) a text stays straight: its radius would leave any useful range.
  static constexpr double kMinCurveAngle = 0.05;

  TdtpCurvedText();
  const char* ClassName() const override { return kClassName; }

  float CurveAngle() const { return FCurveAngle; }
  void SetCurveAngle(float value);

  void TransformOutline(platform::TFixed width, platform::TFixed height) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // Bends an outline of extent width x height (16.16) by angle degrees, glyph by glyph for a
  // method other than 0, over a circle centred on (0, 0). Every step runs in doubles and 64
  // bits and the result saturates; toOrigin (AutoOrigin's move, done before narrowing) keeps a
  // nearly straight text, whose circle lies far outside the 16.16 range, in range.
  static void BendOutline(platform::TPolygon32& outline, const TdtpGlyphPlacementList& placements,
                          platform::TFixed width, platform::TFixed height, double angle,
                          uint8_t method, bool toOrigin);

 private:
  float FCurveAngle = 0;
};

}  // namespace engine
