#pragma once

#include "engine/shapes/dtp_polygon_shape.h"

namespace engine {

// A rectangle with quarter-arc corners; the corner radii are millimetres or, with
// CornerPropertiesArePercentage, per cent of the box's width and height.
class TdtpRoundRectShape : public TdtpPolygonShape {
 public:
  static constexpr const char* kClassName = "TdtpRoundRectShape";

  TdtpRoundRectShape();
  const char* ClassName() const override { return kClassName; }
  void BuildPolygon() override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  float CornerWidth() const { return FCornerWidth; }
  void SetCornerWidth(float value);
  float CornerHeight() const { return FCornerHeight; }
  void SetCornerHeight(float value);
  bool CornerPropertiesArePercentage() const { return FCornerPropertiesArePercentage; }
  void SetCornerPropertiesArePercentage(bool value) { FCornerPropertiesArePercentage = value; }

  // The corner radii (x, y) in millimetres for the current size, at most half the box.
  platform::TFloatPoint CornerRadii() const;

 private:
  float FCornerWidth = 0;
  float FCornerHeight = 0;
  bool FCornerPropertiesArePercentage = false;
};

}  // namespace engine
