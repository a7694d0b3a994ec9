#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/fonts/dtp_font.h"
#include "engine/fonts/dtp_glyph_placement.h"
#include "platform/geometry.h"
#include "platform/polygon32.h"

namespace engine {

// Lays one text of one font out: measures it and turns it into polygon contours. Short-lived;
// results are in document units, the font height being Size.
class TdtpFontRenderer {
 public:
  // The most pieces one edge is split into, however short MaxSegmentLength is at the scale.
  static constexpr int64_t kMaxPiecesPerEdge = 1024;

  explicit TdtpFontRenderer(TdtpFont* font) : FFont(font) {}

  TdtpFont* Font() const { return FFont; }
  // Taken from the text shapes; the layout uses character spacing alone.
  bool UseKerning() const { return FUseKerning; }
  void SetUseKerning(bool v) { FUseKerning = v; }
  double WordSpacing() const { return FWordSpacing; }
  void SetWordSpacing(double v) { FWordSpacing = v; }
  // Measure the first and last character by their ink instead of their cells.
  bool TrimToInk() const { return FTrimToInk; }
  void SetTrimToInk(bool v) { FTrimToInk = v; }
  // Added after each character, as a fraction of the font height.
  double CharacterSpacing() const { return FCharacterSpacing; }
  void SetCharacterSpacing(double v) { FCharacterSpacing = v; }
  double Size() const { return FSize; }
  void SetSize(double v) { FSize = v; }
  // 0 keeps outline edges whole; a positive length splits every edge into pieces of about it.
  double MaxSegmentLength() const { return FMaxSegmentLength; }
  void SetMaxSegmentLength(double v) { FMaxSegmentLength = v; }
  // Not owned; filled by AddTextOutline when set.
  TdtpGlyphPlacementList* Placements() const { return FPlacements; }
  void SetPlacements(TdtpGlyphPlacementList* v) { FPlacements = v; }

  double GetAscent() const { return FFont->Ascent() * FSize / 1000; }
  double GetLineHeight() const { return FFont->GetLineHeight(FSize); }
  void MeasureText(const std::string& text, double& width, double& height);
  // Writes the x of each caret position (one more than the text's UTF-16 units) into positions,
  // leaving the y values alone. Raises std::length_error when positions is too short.
  void GetCharPositions(const std::string& text, std::span<platform::TFloatPoint> positions);
  // Appends the text's contours with the baseline starting at (x, y) in the target's units; scale
  // multiplies Size (a device scale when painting, 1 for an outline in document units). Fill
  // the result with the non-zero winding rule.
  void AddTextOutline(const std::string& text, platform::TPolygon32& polygon, double x, double y,
                      double scale);
  // The same for the UTF-16 units of a text (a piece of a shape's text, taken as it is), each
  // placed as the unit of the UTF-8 form (GlyphCodeAt).
  void GetCharPositions(std::u16string_view units, std::span<platform::TFloatPoint> positions);
  void AddTextOutline(std::u16string_view units, platform::TPolygon32& polygon, double x, double y,
                      double scale);

 private:
  struct TLayout;
  // Appends a glyph's contours mapped; in_range: no point can saturate, so mapping may skip the
  // clamping.
  void AddOutline(const platform::TPolygon32& outline, const TLayout& layout, bool in_range,
                  platform::TPolygon32& polygon) const;
  // Splits the edges of the polygon's last contour into pieces of about segment (16.16).
  static void SplitLongEdges(platform::TPolygon32& polygon, int64_t segment);
  void AddBar(double x0, double y0, double x1, double y1, int orientation, const TLayout& layout,
              platform::TPolygon32& polygon) const;

  TdtpFont* FFont;
  bool FUseKerning = false;
  bool FTrimToInk = false;
  double FCharacterSpacing = 0;
  double FSize = 0;
  double FMaxSegmentLength = 0;
  double FWordSpacing = 0;
  TdtpGlyphPlacementList* FPlacements = nullptr;
};

}  // namespace engine
