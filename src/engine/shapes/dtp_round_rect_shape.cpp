/*
 * Generates a box with rounded corners as a single contour from the size, two corner values and
 * the device scale. The setters just store a corner value, with undo and refresh, and leave the
 * points to BuildPolygon, which the base class calls. CornerRadii turns the stored values into
 * usable radii.
 */
#include "engine/shapes/dtp_round_rect_shape.h"

#include <algorithm>

#include "engine/pixels/polygon_outlines.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_screen_cursors.h"
#include "engine/storage/xml_values.h"
#include "platform/name_case.h"

namespace engine {

// The base constructor has already set a size, so it can be read here; 40 by 30 gives corners of
// 10 and 7.5.
TdtpRoundRectShape::TdtpRoundRectShape()
    : FCornerWidth(DocWidth() * 0.25f), FCornerHeight(DocHeight() * 0.25f) {
  SetCursor(crDtpCrossRectangle);
}

platform::TFloatPoint TdtpRoundRectShape::CornerRadii() const {
  const float w = DocWidth(), h = DocHeight();
  float rx = FCornerWidth, ry = FCornerHeight;
  if (FCornerPropertiesArePercentage) {
    rx = w * FCornerWidth / 100;
    ry = h * FCornerHeight / 100;
  }
  // Limited here and not in the fields, so a corner squeezed by a small box comes back when the
  // box grows. At 60 per cent of a width of 40, rx is 24 and is cut to 20.
  return {std::min(w / 2, rx), std::min(h / 2, ry)};
}

void TdtpRoundRectShape::BuildPolygon() {
  const platform::TFloatPoint r = CornerRadii();
  // The device scale goes into the outline, so the points can change with the matrix even when the
  // size does not.
  SetPoints({RoundRectOutline(0, 0, DocWidth(), DocHeight(), r.X, r.Y, GetDeviceScale())});
}

void TdtpRoundRectShape::SetCornerWidth(float value) {
  if (value == FCornerWidth) return;
  StoreUndoFloat(0, "CornerWidth", FCornerWidth);
  FCornerWidth = value;
  Refresh();
  Changed();
}

void TdtpRoundRectShape::SetCornerHeight(float value) {
  if (value == FCornerHeight) return;
  StoreUndoFloat(0, "CornerHeight", FCornerHeight);
  FCornerHeight = value;
  Refresh();
  Changed();
}

void TdtpRoundRectShape::SetPropertyByName(const std::string& name, const std::string& value) {
  TdtpPolygonShape::SetPropertyByName(name, value);
  if (platform::SameNameNoCase(name, "CornerWidth"))
    SetCornerWidth(static_cast<float>(TextToFloat(value)));
  if (platform::SameNameNoCase(name, "CornerHeight"))
    SetCornerHeight(static_cast<float>(TextToFloat(value)));
}

void TdtpRoundRectShape::LoadFromXml(pugi::xml_node node) {
  // The corners first: the base generates the points from them.
  FCornerWidth = static_cast<float>(ReadFloat(node, "CornerWidth", 0));
  FCornerHeight = static_cast<float>(ReadFloat(node, "CornerHeight", 0));
  FCornerPropertiesArePercentage = ReadBool(node, "CornerPropertiesArePercentage", false);
  TdtpPolygonShape::LoadFromXml(node);
}

void TdtpRoundRectShape::SaveToXml(pugi::xml_node node) {
  TdtpPolygonShape::SaveToXml(node);
  // The default is 0 on both sides, not the constructor's quarter, so a node without corner values
  // loads with radii of 0.
  WriteFloat(node, "CornerWidth", FCornerWidth, 0);
  WriteFloat(node, "CornerHeight", FCornerHeight, 0);
  WriteBool(node, "CornerPropertiesArePercentage", FCornerPropertiesArePercentage, false);
}

}  // namespace engine
