#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/fonts/dtp_font.h"
#include "engine/fonts/dtp_glyph_placement.h"
#include "engine/pixels/device_contour.h"
#include "engine/text/dtp_text_base_shape.h"
#include "platform/polygon32.h"

namespace engine {

// A single-line text drawn as one outline of glyph contours in millimetres (16.16), built once
// per layout and filled through the device matrix. Between building and painting the outline
// passes through TransformOutline, where the kinds bend or wave it.
class TdtpPolygonText : public TdtpTextBaseShape {
 public:
  static constexpr const char* kClassName = "TdtpPolygonText";

  TdtpPolygonText();
  const char* ClassName() const override { return kClassName; }

  // Deforms the built outline; width and height are the straight text's extent in 16.16. The
  // base leaves it straight.
  virtual void TransformOutline(platform::TFixed /*width*/, platform::TFixed /*height*/) {}
  // Outline, placements and extent from the text, when a font is held.
  virtual void BuildOutline();

  // Takes the font of the name and style from the document's font manager.
  void FindFont();
  // FindFont when no font is held yet; whether one is held.
  bool HasFont();
  TdtpFont* Font() const { return FFont.get(); }

  // 0 bends every outline point, 1 moves each glyph as a rigid whole.
  uint8_t TransformMethod() const { return FTransformMethod; }
  // Edge subdivision follows: on for method 0, off otherwise.
  void SetTransformMethod(uint8_t value);
  // Straight edges are split into pieces of about 1 mm while building, so that bending keeps
  // them smooth.
  bool SubdivideEdges() const { return FSubdivideEdges; }
  void SetSubdivideEdges(bool value) { FSubdivideEdges = value; }
  // After the deformation the outline is moved to start at (0, 0) and its box is the extent.
  bool AutoOrigin() const { return FAutoOrigin; }
  void SetAutoOrigin(bool value) { FAutoOrigin = value; }
  double TextWidth() const { return FTextWidth; }
  double TextHeight() const { return FTextHeight; }
  // One placement per UTF-16 unit of the last build, along the straight baseline.
  const TdtpGlyphPlacementList& Placements() const { return FPlacements; }
  // Changing the outline through this drops what painting keeps of it.
  platform::TPolygon32& Outline() {
    FPaintTolerance = 0;
    return FOutline;
  }
  const platform::TPolygon32& Outline() const { return FOutline; }

  void Loaded() override;
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void SetDocument(IShapeDocument* document) override;
  void SetPropertyByName(const std::string& name, const std::string& value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;
  void UpdateLayout() override { BuildOutline(); }
  // The whole text's extent whatever is asked, so that AutoSize fits the deformed text.
  void GetTextExtent(int32_t charPos, int32_t charCount, float& width, float& height) override;
  void Relayout() override;
  void UpdateCharPositions(TdtpTextSpan& span, float scale) override;

 protected:
  // For the kinds' constructors: no undo record, no layout.
  void InitTransformMethod(uint8_t value) { FTransformMethod = value; }

 private:
  // With AutoOrigin: the outline moved to start at (0, 0), its box the extent.
  void MoveOutlineToOrigin();
  // The outline's contours without the points painting can drop at this tolerance (millimetres),
  // kept until the outline or the tolerance changes.
  const std::vector<std::vector<TPointD>>& PaintContours(double tolerance);

  TdtpGlyphPlacementList FPlacements;
  uint8_t FTransformMethod = 0;
  bool FSubdivideEdges = false;
  bool FAutoOrigin = false;
  double FTextWidth = 0;
  double FTextHeight = 0;
  std::shared_ptr<TdtpFont> FFont;
  platform::TPolygon32 FOutline;
  std::vector<std::vector<TPointD>> FPaintContours;
  // What thinning kept of the glyphs of the last outlines, for the next layout to repeat.
  TThinnedContours FThinned;
  double FPaintTolerance = 0;
};

}  // namespace engine
