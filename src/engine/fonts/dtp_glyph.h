#pragma once

#include <cstdint>
#include <memory>

#include "engine/fonts/glyph_face.h"
#include "platform/polygon32.h"

namespace engine {

class TdtpFont;
class TFontFileReader;
class TFontFileWriter;

// One character of one outline font: its metrics in glyph units and its outline, contours of
// 16.16 points with y down; no outline for a blank glyph.
class TdtpGlyph {
 public:
  // The smallest stored glyph: code, six metrics and the outline flag.
  static constexpr size_t kMinRecordSize = 2 + 6 * 4 + 1;

  explicit TdtpGlyph(TdtpFont* font) : FFont(font) {}

  uint16_t CharCode() const { return FCharCode; }
  void SetCharCode(uint16_t v) { FCharCode = v; }
  int32_t Advance() const { return FAdvance; }
  int32_t OriginX() const { return FOriginX; }
  int32_t OriginY() const { return FOriginY; }
  int32_t BlackBoxX() const { return FBlackBoxX; }
  int32_t BlackBoxY() const { return FBlackBoxY; }
  TdtpFont* Font() const { return FFont; }
  const platform::TPolygon32* Outline() const { return FOutline.get(); }

  // Both copies of the advance take the cell increment.
  void SetMetrics(const TGlyphMetrics& metrics);
  void SetOutline(std::unique_ptr<platform::TPolygon32> outline);
  // The largest absolute coordinate among the outline's points (0 without outline), so a renderer
  // can tell before mapping whether any point can leave the 16.16 range.
  int64_t Extent() const { return FExtent; }
  int ContourCount() const;

  // 1 when the outline winds with positive area in its own coordinates, 2 when negative, 0 when
  // there is no area to tell (no outline, fewer than three points in every contour, or zero).
  int GetOrientation() const;

  void LoadFromStream(TFontFileReader& reader);
  void SaveToStream(TFontFileWriter& writer) const;

 private:
  uint16_t FCharCode = 0;
  int32_t FAdvance = 0;
  int32_t FAdvance2 = 0;  // the stored second copy, kept so a file reads back byte for byte
  int32_t FOriginX = 0;
  int32_t FOriginY = 0;
  int32_t FBlackBoxX = 0;
  int32_t FBlackBoxY = 0;
  TdtpFont* FFont;
  std::unique_ptr<platform::TPolygon32> FOutline;
  int64_t FExtent = 0;
};

}  // namespace engine
