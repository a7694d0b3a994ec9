#pragma once

#include "engine/pixels/device_polygons.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "platform/polygon_filler.h"

namespace engine {

// A vector shape: contours of points in the shape's millimetres, (0, 0) being its box's top-left
// corner, filled (even-odd) and outlined with anti-aliasing into the render bitmap. Kinds generate
// the points from the size; with StorePoints they are the shape's own data.
class TdtpPolygonShape : public TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TdtpPolygonShape";

  TdtpPolygonShape();
  const char* ClassName() const override { return kClassName; }

  // left, top, right, bottom of all points; zero without any.
  virtual platform::TFloatRect GetPointsBounds() const;
  virtual void FitPointsToRect(const platform::TFloatRect& rect);
  // Generates the points from the size; the base keeps them.
  virtual void BuildPolygon() {}
  virtual void OffsetPoints(float dx, float dy);
  virtual void ScalePoints(float sx, float sy);
  // The device polygons for drawing into the area (the bitmap's clip rectangle).
  virtual void RebuildPolygons(const platform::TRect& area);
  // To the last contour.
  virtual void AddFloatPoint(platform::TFloatPoint p);
  void AddPoint(float x, float y) { AddFloatPoint({x, y}); }
  // Leaves exactly one empty contour.
  virtual void ClearPoints();
  virtual void NewContour();

  void Animate() override {}
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void SetDocSize(float width, float height) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void SetTransform(const TdtpAffineTransform& matrix) override;
  void AdjustCurbs(float& left, float& top, float& right, float& bottom) const override;
  // All contours in screen pixels, even-odd.
  TPolygonRegion GetScreenRegion() const override;
  void ClearShapes() override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // The x scale of the device matrix; 1 when it is 0.
  float GetDeviceScale() const;
  bool IsEmpty() const;

  const platform::TArrayOfArrayOfFloatPoint& Points() const { return FPoints; }
  const TDevicePolygons& DevicePolygons() const { return FPolygons; }
  bool PolygonsStale() const { return FPolygonsStale; }

  bool IsClosed() const { return FIsClosed; }
  void SetIsClosed(bool value);
  float OutlineWidth() const { return FOutlineWidth; }
  void SetOutlineWidth(float value);
  int32_t FillAlpha() const { return FFillAlpha; }
  void SetFillAlpha(int32_t value);
  platform::TColor FillColor() const { return FFillColor; }
  void SetFillColor(platform::TColor value);
  platform::TColor OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(platform::TColor value);
  float StippleSize() const { return FStippleSize; }
  void SetStippleSize(float value) { FStippleSize = value; }
  bool UseFill() const { return FUseFill; }
  void SetUseFill(bool value);
  bool UseOutline() const { return FUseOutline; }
  void SetUseOutline(bool value);
  bool UseStipple() const { return FUseStipple; }
  void SetUseStipple(bool value);
  bool StorePoints() const { return FStorePoints; }
  void SetStorePoints(bool value) { FStorePoints = value; }

 protected:
  // Generated points replace the current ones.
  void SetPoints(platform::TArrayOfArrayOfFloatPoint points) {
    FPoints = std::move(points);
    FPolygonsStale = true;
  }

 private:
  // Generated points follow the size and the device scale, so they are made fresh first.
  void RefreshGeneratedPoints() const;
  void PaintStipple(platform::TBitmap32& bitmap) const;
  void LoadPoints(pugi::xml_node node);
  void SavePoints(pugi::xml_node node) const;

  TDevicePolygons FPolygons;
  platform::TRect FPolygonsArea;
  bool FIsClosed = true;
  float FOutlineWidth = 0.5f;
  bool FPolygonsStale = true;
  int32_t FFillAlpha = 255;
  platform::TColor FFillColor = 0xFF0000;
  platform::TColor FOutlineColor = 0;
  float FStippleSize = 2;
  bool FUseFill = true;
  bool FUseOutline = true;
  bool FUseStipple = false;
  platform::TArrayOfArrayOfFloatPoint FPoints;
  bool FStorePoints = false;
};

}  // namespace engine
