/*
 * Opens a font file through FreeType and delivers its metrics and glyph outlines at an em of 1000
 * units. The constructor reads the line and decoration metrics once; LoadGlyph then works glyph by
 * glyph. It loads raw font units, scales them to 16.16, applies the slant and then the boldness,
 * measures the box and flattens the contours through TOutlineBuilder. Y points up throughout,
 * until the builder's Finish turns it down.
 */
#include "engine/fonts/glyph_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/fonts/font_error.h"
#include "platform/delphi_math.h"

namespace engine {
namespace {

using platform::TFixedPoint;

constexpr double kEm = 1000;
constexpr double kFixedOne = 65536;
// The stroke FreeType adds when it emboldens: 1/24 em, in 16.16 glyph units.
constexpr FT_Pos kEmboldenStrength = 2730667;
// FreeType emboldens outlines only within 2^24 units, so it works on 26.6 glyph units.
constexpr int kEmboldenShift = 10;

// Floor and ceiling round the black box outwards, so no ink falls outside it: edges at -0.5 and
// 10.2 become -1 and 11.
int32_t FloorUnits(FT_Pos fixed) { return static_cast<int32_t>(std::floor(fixed / kFixedOne)); }
int32_t CeilUnits(FT_Pos fixed) { return static_cast<int32_t>(std::ceil(fixed / kFixedOne)); }

// FT_Pos can be wider than 32 bits, so a coordinate out of range is held at the limit instead of
// wrapping to the other side.
TFixedPoint ToPoint(const FT_Vector& v) {
  constexpr FT_Pos lo = std::numeric_limits<int32_t>::min();
  constexpr FT_Pos hi = std::numeric_limits<int32_t>::max();
  return {static_cast<int32_t>(std::clamp(v.x, lo, hi)),
          static_cast<int32_t>(std::clamp(v.y, lo, hi))};
}

// Feeds one contour of a scaled outline to the builder, following the outline's on-curve,
// quadratic and cubic tags; the contour closes on its start point.
void Embolden(FT_Outline& outline) {
  // Half of the last place kept, so the shift rounds to nearest: 1536 becomes 2 and 1535 becomes
  // 1.
  constexpr FT_Pos half = FT_Pos{1} << (kEmboldenShift - 1);
  for (int i = 0; i < outline.n_points; ++i) {
    outline.points[i].x = (outline.points[i].x + half) >> kEmboldenShift;
    outline.points[i].y = (outline.points[i].y + half) >> kEmboldenShift;
  }
  // 2730667 becomes 2666, which in 26.6 is about 41.66 units, 1/24 of 1000.
  const FT_Pos strength = kEmboldenStrength >> kEmboldenShift;
  FT_Outline_EmboldenXY(&outline, strength, strength);
  for (int i = 0; i < outline.n_points; ++i) {
    outline.points[i].x *= FT_Pos{1} << kEmboldenShift;
    outline.points[i].y *= FT_Pos{1} << kEmboldenShift;
  }
}

// Walks the points from first to last as lines, splines and cubics. A contour that begins with a
// cubic control point has no start to draw from and is left out.
void DecomposeContour(const FT_Outline& outline, int first, int last, TOutlineBuilder& builder) {
  auto point = [&](int i) { return ToPoint(outline.points[i]); };
  auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
  if (tag(first) == FT_CURVE_TAG_CUBIC) return;

  TFixedPoint start;
  int i = first;
  int limit = last;
  if (tag(first) == FT_CURVE_TAG_ON) {
    start = point(first);
    ++i;
  } else if (tag(last) == FT_CURVE_TAG_ON) {
    start = point(last);
    // The last point now serves as the start, so the walk must not visit it again.
    --limit;
  } else {
    // TrueType implies an on-curve point halfway between two neighbouring quadratic controls; with
    // (0,0) and (10,4) at the ends the contour starts at (5,2).
    start = TOutlineBuilder::Mid(point(first), point(last));
  }
  builder.BeginContour(start);

  std::vector<TFixedPoint> run;
  while (i <= limit) {
    if (tag(i) == FT_CURVE_TAG_ON) {
      builder.LineTo(point(i++));
    } else if (tag(i) == FT_CURVE_TAG_CONIC) {
      run.clear();
      while (i <= limit && tag(i) == FT_CURVE_TAG_CONIC) run.push_back(point(i++));
      // The run ends with the on-curve point that follows it, or with the start when the contour
      // runs out, which closes the curve.
      run.push_back(i <= limit ? point(i++) : start);
      builder.QSplineTo(run);
    } else {
      const TFixedPoint c1 = point(i);
      // Points beyond the end of the contour are replaced by the start, so a last cubic closes
      // there.
      const TFixedPoint c2 = i + 1 <= limit ? point(i + 1) : start;
      const TFixedPoint end = i + 2 <= limit ? point(i + 2) : start;
      builder.CubicTo(c1, c2, end);
      i += 3;
    }
  }
}

}  // namespace

TGlyphFace::TGlyphFace(std::shared_ptr<FT_LibraryRec_> library, const TFontLocation& location)
    : FLibrary(std::move(library)), FLocation(location) {
  const std::string file = location.File.string();
  if (FT_New_Face(FLibrary.get(), file.c_str(), location.Index, &FFace) != 0) {
    FFace = nullptr;
    throw EFontError("Unable to open the font file \"" + file + "\"");
  }
  // The em size is a divisor in all the scaling below, so zero is refused here.
  if (!FT_IS_SCALABLE(FFace) || FFace->units_per_EM == 0) {
    // The destructor does not run when a constructor throws, so the face is released by hand.
    FT_Done_Face(FFace);
    FFace = nullptr;
    throw EFontError("The font file \"" + file + "\" holds no outline font");
  }
  // LoadGlyph looks glyphs up by UTF-16 code unit and so needs the Unicode map.
  FT_Select_Charmap(FFace, FT_ENCODING_UNICODE);
  ReadLineMetrics();
  ReadDecorationMetrics();
}

TGlyphFace::~TGlyphFace() {
  // Runs before the members are destroyed, so the library is still alive when its face is closed.
  if (FFace) FT_Done_Face(FFace);
}

std::string TGlyphFace::FamilyName() const { return FFace->family_name ? FFace->family_name : ""; }

void TGlyphFace::ReadLineMetrics() {
  const double scale = kEm / FFace->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
  double ascent = FFace->ascender;
  double descent = -FFace->descender;
  // FreeType marks an absent OS/2 table with version 0xFFFF. The Windows descent already counts
  // downwards as positive, while the other two sources are negative below the baseline and get
  // negated. With 2048 units to the em, an ascent of 1854 becomes 905.
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else if (hhea) {
    ascent = hhea->Ascender;
    descent = -hhea->Descender;
  }
  FAscent = static_cast<int32_t>(platform::DelphiRound(ascent * scale));
  FDescent = static_cast<int32_t>(platform::DelphiRound(descent * scale));
}

// Faces without the tables get the usual proportions: a bar of 1/20 em, underlined 1/10 em
// below the baseline, struck out a quarter em above it.
void TGlyphFace::ReadDecorationMetrics() {
  const double scale = kEm / FFace->units_per_EM;
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;
  const auto units = [&](double v) {
    return static_cast<int32_t>(platform::DelphiRound(v * scale));
  };
  FUnderline = {-100, 50};
  if (FFace->underline_thickness > 0)
    FUnderline = {units(FFace->underline_position), units(FFace->underline_thickness)};
  // Borrows the underline's thickness, so the underline has to be settled first.
  FStrikeout = {250, FUnderline.Thickness};
  if (os2 && os2->yStrikeoutSize > 0)
    FStrikeout = {units(os2->yStrikeoutPosition - os2->yStrikeoutSize / 2.0),
                  units(os2->yStrikeoutSize)};
  if (os2 && os2->xAvgCharWidth > 0) FAverageWidth = units(os2->xAvgCharWidth);
}

// Font units to 16.16 glyph units: 1024 at 2048 units to the em is half an em, 500 * 65536 =
// 32768000.
int64_t TGlyphFace::ToFixed(int64_t font_units) const {
  return platform::DelphiRound(static_cast<double>(font_units) * kEm * kFixedOne /
                               FFace->units_per_EM);
}

TGlyphMetrics TGlyphFace::LoadGlyph(uint16_t code,
                                    std::vector<TOutlineBuilder::TContour>& contours) {
  // Cleared before anything can fail, so the caller never sees the previous glyph's contours.
  contours.clear();
  const FT_UInt index = FT_Get_Char_Index(FFace, code);
  constexpr FT_Int32 kFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
  if (FT_Load_Glyph(FFace, index, kFlags) != 0) return {};
  FT_GlyphSlot slot = FFace->glyph;

  int64_t advance = ToFixed(slot->advance.x);
  FT_Outline& outline = slot->outline;
  const bool has_outline = slot->format == FT_GLYPH_FORMAT_OUTLINE && outline.n_contours > 0;
  if (has_outline) {
    for (int i = 0; i < outline.n_points; ++i) {
      FT_Vector& v = outline.points[i];
      v.x = ToFixed(v.x);
      v.y = ToFixed(v.y);
      // Uses the y already scaled, so the shift is in the same 16.16 units as x.
      if (FLocation.Shear != 0) v.x += platform::DelphiRound(FLocation.Shear * v.y);
    }
    if (FLocation.Embolden) Embolden(outline);
  }
  // Blank glyphs widen too, which keeps spaces in step with the bold letters: an advance of 500
  // becomes 541.67 and rounds to 542.
  if (FLocation.Embolden) advance += kEmboldenStrength;

  TGlyphMetrics metrics;
  metrics.Advance = static_cast<int32_t>(platform::DelphiRound(advance / kFixedOne));
  if (!has_outline) return metrics;

  FT_BBox box;
  // Measures the curves themselves, not their control points, after slant and boldness have been
  // applied.
  FT_Outline_Get_BBox(&outline, &box);
  metrics.OriginX = FloorUnits(box.xMin);
  metrics.OriginY = CeilUnits(box.yMax);
  metrics.BlackBoxX = CeilUnits(box.xMax) - metrics.OriginX;
  metrics.BlackBoxY = metrics.OriginY - FloorUnits(box.yMin);

  TOutlineBuilder builder;
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    // FreeType stores the index of each contour's last point. An index that runs backwards or past
    // the points ends the loop, and the contours before it are kept.
    if (last < first || last >= outline.n_points) break;
    DecomposeContour(outline, first, last, builder);
    first = last + 1;
  }
  contours = builder.Finish();
  return metrics;
}

}  // namespace engine
