#pragma once

#include "engine/shapes/dtp_bitmap_shape.h"

namespace engine {

// A bitmap shape that, while it has no picture, shows its placeholder: a white frame with the
// hint "Place image here", its two fixed children. A loaded picture keeps the shape's area and
// centre and takes the picture's proportions.
class TdtpSnapBitmap : public TdtpBitmapShape {
 public:
  static constexpr const char* kClassName = "TdtpSnapBitmap";
  static constexpr float kWidth = 120;
  static constexpr float kHeight = 80;

  TdtpSnapBitmap();
  const char* ClassName() const override { return kClassName; }

  // The placeholder's frame and hint; nil when absent.
  TdtpShape* GetFrameShape() const;
  TdtpShape* GetHintShape() const;

  void BitmapLoaded() override;
  // Any hit on the shape or its placeholder answers the snap bitmap itself.
  bool FindShapeAt(platform::TPoint p, TdtpShape*& shape) const override;

 private:
  void ShowPlaceholders(bool visible);
};

}  // namespace engine
