#pragma once

#include "engine/shapes/dtp_polygon_shape.h"

namespace engine {

// A trapezoid whose top edge is the box's width and whose sides slope at 45 degrees; boxes narrower
// than twice their height cross over.
class TdtpTrapezoidShape : public TdtpPolygonShape {
 public:
  static constexpr const char* kClassName = "TdtpTrapezoidShape";

  TdtpTrapezoidShape();
  const char* ClassName() const override { return kClassName; }
  void BuildPolygon() override;
};

}  // namespace engine
