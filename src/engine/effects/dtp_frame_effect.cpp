/*
 * Draws a rectangle around the shape, filled and outlined, and places it behind the rendering
 * already in the bitmap. PaintEffect builds the outline in the shape's own coordinates, maps it
 * through the shape's matrix and draws it into a scratch bitmap before blending. AdjustCurbs
 * reserves the margin that the frame needs outside the shape.
 */
#include "engine/effects/dtp_frame_effect.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/effects/effect_values.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/device_polygons.h"
#include "engine/pixels/polygon_outlines.h"
#include "engine/shapes/dtp_effect_shape.h"

namespace engine {

// A 40 by 20 shape limits a radius of 15 to 10. The limit comes from the shape's size, not from
// the frame enlarged by the spacing.
float TdtpFrameEffect::CornerRadius() const {
  if (!Shape()) return 0;
  return std::min(FFrameRadius, std::min(Shape()->DocWidth(), Shape()->DocHeight()) / 2);
}

// Needs a shape; PaintEffect checks for one first. The spacing counts on both sides: a width of 40
// with spacing 2 runs from -2 to 42.
platform::TArrayOfFloatPoint TdtpFrameEffect::FramePoints(float deviceScale) const {
  const float s = FFrameSpacing;
  const float w = Shape()->DocWidth() + 2 * s, h = Shape()->DocHeight() + 2 * s;
  const float r = CornerRadius();
  if (r != 0) return RoundRectOutline(-s, -s, w, h, r, r, deviceScale);
  return {{-s, -s}, {-s, h - s}, {w - s, h - s}, {w - s, -s}};
}

void TdtpFrameEffect::PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo&) {
  if (!Shape()) return;
  platform::TBitmap32 frame(bitmap.Width(), bitmap.Height());
  frame.Clear(0);
  // Merging builds up alpha correctly on the transparent scratch bitmap, which the final blend
  // depends on.
  frame.SetCombineMode(platform::cmMerge);
  const TdtpAffineTransform& matrix = Shape()->Transform();
  const float deviceScale = DeviceScaleOf(matrix);
  // A negative width (only from a file) draws no outline at all.
  TDevicePolygons polygons;
  polygons.Build({FramePoints(deviceScale)}, matrix, true, FFrameWidth, frame.ClipRect());
  if (FFillAlpha != 0) {
    // A loaded value can be any integer; without the clamp 300 would wrap to 44.
    const auto alpha = static_cast<uint8_t>(std::clamp(FFillAlpha, 0, 255));
    polygons.DrawFill(frame, platform::SetAlpha(platform::Color32FromColor(FFillColor), alpha));
  }
  const platform::TColor32 edge = platform::Color32FromColor(FFrameColor);
  // A width of exactly 0 has no stroke to fill, so the edges are drawn as lines instead.
  if (FFrameWidth > 0)
    polygons.DrawOutline(frame, edge);
  else if (FFrameWidth == 0)
    polygons.DrawEdges(frame, edge);
  BlendBitmap32OverBackground(bitmap, frame, 255);
}

void TdtpFrameEffect::AdjustCurbs(float& left, float& top, float& right, float& bottom) const {
  // Width 1 and spacing 2 ask for 3.5. Curbs already larger are kept, and a negative sum asks for
  // nothing.
  const float room = std::max(0.0f, FFrameWidth + FFrameSpacing + 0.5f);
  left = std::max(left, room);
  top = std::max(top, room);
  right = std::max(right, room);
  bottom = std::max(bottom, room);
}

void TdtpFrameEffect::SaveToXml(pugi::xml_node node) {
  TdtpEffect::SaveToXml(node);
  WriteInteger(node, "FillAlpha", FFillAlpha, 0);
  WriteColor(node, "FillColor", FFillColor, 0);
  WriteFloat(node, "FrameWidth", FFrameWidth, 0);
  WriteFloat(node, "FrameSpacing", FFrameSpacing, 0);
  WriteFloat(node, "FrameRadius", FFrameRadius, 0);
  WriteColor(node, "FrameColor", FFrameColor, 0);
}

// Missing numbers read as 0, not as the values a new effect starts with: without "FrameSpacing"
// the spacing becomes 0 rather than 2.
void TdtpFrameEffect::LoadFromXml(pugi::xml_node node) {
  TdtpEffect::LoadFromXml(node);
  FFillAlpha = ReadInteger(node, "FillAlpha", 0);
  FFillColor = ReadStrictColor(node, "FillColor");
  FFrameWidth = static_cast<float>(ReadFloat(node, "FrameWidth", 0));
  FFrameSpacing = static_cast<float>(ReadFloat(node, "FrameSpacing", 0));
  FFrameRadius = static_cast<float>(ReadFloat(node, "FrameRadius", 0));
  FFrameColor = ReadStrictColor(node, "FrameColor");
}

}  // namespace engine
