#pragma once

#include "album/shapes/memo_shape.h"

namespace album {

// The page number that a logical page prints at its foot: always drawn in the old style, in the
// platform's default face, over a mostly opaque white ground.
class TMemoNumPagShape : public TMemoShape {
 public:
  static constexpr const char* kClassName = "TMemoNumPagShape";
  static constexpr int kDefaultOpacity = 205;

  TMemoNumPagShape();
  const char* ClassName() const override { return kClassName; }

  void PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;

 private:
  void RenderPageNumberText(platform::TBitmap32& target);
  // The ground under the number where the rendering left the target transparent.
  void FillTransparentGround(platform::TBitmap32& target) const;
};

}  // namespace album
