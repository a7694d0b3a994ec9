#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/fonts/font_location.h"
#include "engine/fonts/outline_builder.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// The metrics of one glyph in glyph units (1/1000 em): the cell increment and the black box,
// whose origin is its top-left corner with y up.
struct TGlyphMetrics {
  int32_t Advance = 0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  int32_t BlackBoxX = 0;
  int32_t BlackBoxY = 0;
};

// A line drawn across text (underline, strikeout): its centre above the baseline and its
// thickness, in glyph units.
struct TGlyphLine {
  int32_t Position = 0;
  int32_t Thickness = 0;
};

// One outline face opened through FreeType at an em of 1000 glyph units.
class TGlyphFace {
 public:
  // Raises EFontError when the file cannot be opened as an outline face.
  TGlyphFace(std::shared_ptr<FT_LibraryRec_> library, const TFontLocation& location);
  ~TGlyphFace();
  TGlyphFace(const TGlyphFace&) = delete;
  TGlyphFace& operator=(const TGlyphFace&) = delete;

  // From the OS/2 table's Windows metrics, else the horizontal header's.
  int32_t Ascent() const { return FAscent; }
  int32_t Descent() const { return FDescent; }
  std::string FamilyName() const;
  const TGlyphLine& Underline() const { return FUnderline; }
  const TGlyphLine& Strikeout() const { return FStrikeout; }
  // The OS/2 table's average character width; 0 when the face has none.
  int32_t AverageWidth() const { return FAverageWidth; }

  // The glyph of a UTF-16 code unit (the face's missing-glyph shape when it has none). contours
  // receives the outline in 16.16 glyph units with y down; it stays empty for a glyph without
  // one. A glyph the face cannot load has zero metrics.
  TGlyphMetrics LoadGlyph(uint16_t code, std::vector<TOutlineBuilder::TContour>& contours);

 private:
  void ReadLineMetrics();
  void ReadDecorationMetrics();
  int64_t ToFixed(int64_t font_units) const;

  std::shared_ptr<FT_LibraryRec_> FLibrary;
  FT_FaceRec_* FFace = nullptr;
  TFontLocation FLocation;
  int32_t FAscent = 0;
  int32_t FDescent = 0;
  TGlyphLine FUnderline, FStrikeout;
  int32_t FAverageWidth = 0;
};

}  // namespace engine
