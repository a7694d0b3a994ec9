#pragma once

#include "engine/shapes/dtp_polygon_shape.h"

namespace engine {

// The ellipse inscribed in the shape's box.
class TdtpEllipseShape : public TdtpPolygonShape {
 public:
  static constexpr const char* kClassName = "TdtpEllipseShape";

  TdtpEllipseShape();
  const char* ClassName() const override { return kClassName; }
  void BuildPolygon() override;
};

}  // namespace engine
