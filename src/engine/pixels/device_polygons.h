#pragma once

#include <optional>

#include "engine/pixels/dtp_affine_transform.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"
#include "platform/polygon32.h"

namespace engine {

// Contours in millimetres mapped to a fill polygon in 16.16 device pixels (even-odd rule) and,
// for a band outline, the polygon of the band centred on the fill polygon's edges (non-zero rule).
// The x scale of a device matrix; 1 when it is 0 (a matrix not yet set).
inline float DeviceScaleOf(const TdtpAffineTransform& matrix) {
  return matrix.a == 0 ? 1.0f : static_cast<float>(matrix.a);
}

class TDevicePolygons {
 public:
  // outlineWidth in millimetres; no band polygon for a width of 0 or less. area: the pixels to be
  // drawn (the bitmap's clip rectangle). Contours that reach well past it are cut to it in
  // doubles before they are narrowed to 16.16, which holds only 32768 pixels either way.
  void Build(const platform::TArrayOfArrayOfFloatPoint& points, const TdtpAffineTransform& matrix,
             bool closed, float outlineWidth, const platform::TRect& area);

  const platform::TPolygon32& FillPolygon() const { return FFill; }
  bool HasOutlinePolygon() const { return FOutline.has_value(); }
  void DrawFill(platform::TBitmap32& bitmap, platform::TColor32 color) const;
  // Nothing without a band polygon.
  void DrawOutline(platform::TBitmap32& bitmap, platform::TColor32 color) const;
  // The contours' edges as anti-aliased one-pixel lines.
  void DrawEdges(platform::TBitmap32& bitmap, platform::TColor32 color) const;
  // The edges in the bitmap's stipple; a closed one-point contour sets its pixel.
  void DrawStippledEdges(platform::TBitmap32& bitmap) const;

 private:
  platform::TPolygon32 FFill;
  // In device pixels: the fill polygon's contours, or for open contours the runs of them drawn.
  platform::TArrayOfArrayOfFloatPoint FEdges;
  std::optional<platform::TPolygon32> FOutline;
  bool FClosed = true;
};

}  // namespace engine
