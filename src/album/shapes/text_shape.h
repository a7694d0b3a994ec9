#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "album/shapes/text_shared_base.h"
#include "engine/text/dtp_polygon_text.h"
#include "engine/text/wave_transform.h"
#include "platform/geometry.h"

namespace album {

// A line of text on a page, drawn from glyph outlines: straight, bent along an arc, waved, or
// stretched onto a free figure of four corners. While its text is still the placeholder it is
// left out of output renderings. Its moves and resizes pass the placement guard.
class TTextShape : public engine::TdtpPolygonText, public TTextSharedBase {
 public:
  static constexpr const char* kClassName = "TTextShape";
  static constexpr const char* kDefaultText = "Texto";
  static constexpr const char* kPlaceholderText = "Introduzca aquí su texto";

  enum TTextMode : uint8_t { tmStraight = 0, tmCurved = 1, tmWavy = 2, tmCorners = 3 };
  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, in the shape's millimetres.
  using TCorners = std::array<platform::TFloatPoint, 4>;
  using TNotifyEvent = std::function<void(TTextShape* sender)>;

  TTextShape();
  const char* ClassName() const override { return kClassName; }
  // Still the text a new line starts with, or empty: nothing of the user's to keep.
  bool HasDefaultText() const { return Text().empty() || Text() == kDefaultText; }

  uint8_t Style() const { return FStyle; }
  void SetTextMode(uint8_t mode);
  float CurveAngle() const { return FCurveAngle; }
  // Journals the old angle as "CurveAngle".
  void SetCurveAngle(float angle);
  engine::TWaveTransform& Wavex() const { return *FWavex; }
  engine::TWaveTransform& Wavey() const { return *FWavey; }
  // (0, 0) outside 0..3.
  platform::TFloatPoint GetCornerPoint(int index) const;
  // Nothing outside 0..3.
  void SetCornerPoint(int index, platform::TFloatPoint point);
  const TCorners& SavedCorners() const { return FSavedCorners; }
  void SetSavedCorners(const TCorners& corners) { FSavedCorners = corners; }
  const std::string& SrcContent() const { return FSrcContent; }
  void SetSrcContent(const std::string& text) { FSrcContent = text; }
  // Relocations by the placement guard since the last accepted placement.
  int FitAttempts() const { return FFitAttempts; }
  // Takes the size back when the guard had to relocate the line more than three times for it.
  void SetFontSizeFitted(float points);
  // The box follows the corner figure: moved to its top-left, as large as its extent.
  virtual void FitToCorners();

  // Maps an outline of extent width x height (16.16) onto the figure of the corners: each point
  // the bilinear blend of the corners at its place in the extent. A side of 0 maps onto the
  // figure's first edge.
  static void ApplyCornerMapping(platform::TPolygon32& outline, const TCorners& corners,
                                 platform::TFixed width, platform::TFixed height);

  void TransformOutline(platform::TFixed width, platform::TFixed height) override;
  // Line breaks of the editors' form (LF) are stored as CR LF.
  void SetText(const std::string& value) override;
  void StoreUndo(uint8_t kind, const std::string& name, const std::string& value) override;
  void StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                       const std::string& value, int index) override;
  void UpdateHandles() override;
  void ApplyDragBounds() override;
  void PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void SetDocAngle(float angle) override;
  void SetDocSize(float width, float height) override;
  void SetDocBounds(float left, float top, float width, float height) override;
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  // The engine's copy, then the source's document and shared properties; raises when the
  // source has none.
  void Assign(engine::TdtpShape& source);

  bool CanSwapContent(engine::TdtpShape* other) override;

  // After an angle change and after a placement that the guard accepted.
  TNotifyEvent OnGeometryChanged;

 protected:
  void StopTextEditing() override { SetAllowEdit(false); }

 private:
  void SetCorners(const TCorners& corners);
  void SetCornersToBox();
  void PlaceCornerHandles();
  void ShapeChanged();
  void GeometryChanged();

  uint8_t FStyle = tmStraight;
  float FCurveAngle = 30;
  std::unique_ptr<engine::TWaveTransform> FWavey;
  std::unique_ptr<engine::TWaveTransform> FWavex;
  TCorners FCorners{};
  TCorners FSavedCorners{};
  std::string FSrcContent = kPlaceholderText;
  int FFitAttempts = 0;
};

}  // namespace album
