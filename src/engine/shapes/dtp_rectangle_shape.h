#pragma once

#include "engine/shapes/dtp_polygon_shape.h"

namespace engine {

// The shape's box as a polygon.
class TdtpRectangleShape : public TdtpPolygonShape {
 public:
  static constexpr const char* kClassName = "TdtpRectangleShape";

  TdtpRectangleShape();
  const char* ClassName() const override { return kClassName; }
  void BuildPolygon() override;
};

}  // namespace engine
