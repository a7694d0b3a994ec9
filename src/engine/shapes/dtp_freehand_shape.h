#pragma once

#include <cstdint>

#include "engine/shapes/dtp_polygon_shape.h"

namespace engine {

// Strokes drawn with the mouse while the document edits the shape in place. Each stroke is a
// contour of its own; the points are the shape's data and the box follows them.
class TdtpFreehandShape : public TdtpPolygonShape {
 public:
  static constexpr const char* kClassName = "TdtpFreehandShape";
  enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

  TdtpFreehandShape();
  const char* ClassName() const override { return kClassName; }

  // Opens the undo group "Editar" that the end of the edit closes.
  void BeginEdit() override;
  // reason: non-zero when the edit is accepted. A cancelled or empty edit removes the shape
  // through the document, after the undo group is closed; the shape is not touched afterwards.
  void EndEdit(int reason) override;
  void PaintHandles(TCanvas32& canvas) override;
  void BuildPolygon() override {}
  // Reuses a last contour of fewer than two points.
  void NewContour() override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // Input routed by the document while it edits the shape; points in client pixels.
  void MouseDown(TMouseButton button, platform::TFloatPoint point);
  void MouseMove(platform::TFloatPoint point);
  void MouseUp(platform::TFloatPoint point);
  void KeyDown(uint16_t key);
  // The same, as the document routes them.
  void MouseDown(const TShapeMouse& mouse) override;
  void MouseMove(const TShapeMouse& mouse) override;
  void MouseUp(const TShapeMouse& mouse) override;
  void KeyDown(uint16_t key, TShiftState shift) override;

  bool AutoRestart() const { return FAutoRestart; }
  void SetAutoRestart(bool value) { FAutoRestart = value; }
  bool Drawing() const { return FDrawing; }
  platform::TFloatPoint LastPoint() const { return FLastPoint; }

 private:
  // Adds the point and fits the box around the points.
  void AddStrokePoint(platform::TFloatPoint local);
  void EndShapeEdit(bool accept);

  bool FAutoRestart = true;
  platform::TFloatPoint FLastPoint;
  bool FDrawing = false;
};

}  // namespace engine
