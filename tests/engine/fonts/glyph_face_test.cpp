/*
 * Checks loaded glyphs against FreeType used directly on the same font file. The reference class
 * walks FreeType's outline and flattens its curves in floating point, and its points are compared
 * with the 16.16 contours that the engine's face produces. Further tests cover line metrics, the
 * black box, a CFF font, synthetic bold and slant, and a file that cannot be opened. Sizes are per
 * 1000 units of em, and outline Y grows downward.
 */
#include "engine/fonts/glyph_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "../font_test_support.h"
#include "engine/fonts/font_error.h"

namespace {

using engine::TFontLocation;
using engine::TGlyphFace;
using engine::TGlyphMetrics;
using engine::TOutlineBuilder;

struct P {
  double x, y;
};
using Contour = std::vector<P>;

// An independent flattening of FreeType's own decomposition of the font's glyph data, in
// floating point at em 1000: the rule the engine follows, without its fixed-point arithmetic.
class ReferenceOutline {
 public:
  // Loads the glyph in unscaled font units and brings it to an em of 1000 itself: at 2048 units
  // per em, 1024 becomes 500.
  ReferenceOutline(FT_Face face, char16_t code) : scale_(1000.0 / face->units_per_EM) {
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    FT_Outline_Funcs funcs{};
    // FreeType takes plain function pointers, so the lambdas capture nothing and get the object
    // back from the last argument, which FT_Outline_Decompose passes through.
    funcs.move_to = [](const FT_Vector* to, void* self) {
      return static_cast<ReferenceOutline*>(self)->MoveTo(*to);
    };
    funcs.line_to = [](const FT_Vector* to, void* self) {
      return static_cast<ReferenceOutline*>(self)->LineTo(*to);
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* self) {
      return static_cast<ReferenceOutline*>(self)->ConicTo(*c, *to);
    };
    // A non-zero result stops the walk and becomes its error, so a font with cubic curves fails
    // the check below instead of giving a partial reference.
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };
    EXPECT_EQ(FT_Outline_Decompose(&face->glyph->outline, &funcs, this), 0);
    for (Contour& c : contours_) {
      // FreeType ends a contour by returning to its start. That repeated point is dropped, since
      // contours here close implicitly and the point counts must agree.
      if (c.size() > 1 && c.back().x == c.front().x && c.back().y == c.front().y) c.pop_back();
      for (P& p : c) p.y = -p.y;
    }
  }
  const std::vector<Contour>& contours() const { return contours_; }

 private:
  P Scaled(const FT_Vector& v) const { return {v.x * scale_, v.y * scale_}; }
  int MoveTo(const FT_Vector& to) {
    current_ = Scaled(to);
    contours_.push_back({current_});
    return 0;
  }
  int LineTo(const FT_Vector& to) {
    const P p = Scaled(to);
    // A line of no length adds no point.
    if (p.x != current_.x || p.y != current_.y) contours_.back().push_back(p);
    current_ = p;
    return 0;
  }
  int ConicTo(const FT_Vector& c, const FT_Vector& to) {
    Flatten(current_, Scaled(c), Scaled(to));
    current_ = Scaled(to);
    return 0;
  }
  static P Mid(P a, P b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
  static double Len(P a, P b, P c) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(b.x - c.x) + std::abs(b.y - c.y);
  }
  // Halves the curve at r and repeats on a half while its two legs, measured along the axes,
  // exceed 20. A shorter half adds its control point and its end; p0 is already in the contour.
  // For (0,0), (10,0), (10,10) the first half measures 10, as does the second, so the points added
  // are (5,0), (7.5,2.5), (10,5) and (10,10).
  void Flatten(P p0, P p1, P p2) {
    Contour& out = contours_.back();
    const P q0 = Mid(p0, p1), q1 = Mid(p1, p2), r = Mid(q0, q1);
    if (Len(p0, q0, r) > 20) {
      Flatten(p0, q0, r);
    } else {
      out.push_back(q0);
      out.push_back(r);
    }
    if (Len(r, q1, p2) > 20) {
      Flatten(r, q1, p2);
    } else {
      out.push_back(q1);
      out.push_back(p2);
    }
  }

  double scale_;
  P current_{};
  std::vector<Contour> contours_;
};

class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::filesystem::path& file) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, file.c_str(), 0, &face_);
  }
  ~FreeTypeFace() {
    // The face must go first, because closing the library also frees the faces still open in it.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face get() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Gives each face a library of its own, which the deleter closes when the last owner lets go.
TGlyphFace OpenFace(const TFontLocation& location) {
  return TGlyphFace(std::shared_ptr<FT_LibraryRec_>(
                        [] {
                          FT_Library l = nullptr;
                          FT_Init_FreeType(&l);
                          return l;
                        }(),
                        [](FT_Library l) { FT_Done_FreeType(l); }),
                    location);
}

// Signed area by the shoelace sum, whose sign tells the winding: the square (0,0), (1,0), (1,1),
// (0,1) gives 1, and the reverse order gives -1. The modulo closes the contour, and the scale is
// divided out twice because each product multiplies two 16.16 values.
double Area(const std::vector<platform::TFixedPoint>& contour) {
  double sum = 0;
  for (size_t i = 0; i < contour.size(); ++i) {
    const auto& a = contour[i];
    const auto& b = contour[(i + 1) % contour.size()];
    sum += double(a.X) * b.Y - double(b.X) * a.Y;
  }
  return sum / 2 / 65536.0 / 65536.0;
}

TEST(GlyphFaceTest, OutlinesMatchTheFontsGlyphDataAtEm1000) {
  TGlyphFace face = OpenFace({enginetest::kDejaVuSans});
  FreeTypeFace reference_face(enginetest::kDejaVuSans);
  for (char16_t code : std::u16string_view(u"Hg")) {
    SCOPED_TRACE(static_cast<char>(code));
    std::vector<TOutlineBuilder::TContour> contours;
    const TGlyphMetrics metrics = face.LoadGlyph(code, contours);
    const ReferenceOutline reference(reference_face.get(), code);
    ASSERT_EQ(contours.size(), reference.contours().size());
    for (size_t c = 0; c < contours.size(); ++c) {
      // Equal point counts mean that both sides subdivided the curves alike; only then can points
      // be compared by index.
      ASSERT_EQ(contours[c].size(), reference.contours()[c].size());
      for (size_t i = 0; i < contours[c].size(); ++i) {
        EXPECT_NEAR(contours[c][i].X / 65536.0, reference.contours()[c][i].x, 0.5);
        EXPECT_NEAR(contours[c][i].Y / 65536.0, reference.contours()[c][i].y, 0.5);
      }
    }
    FT_Fixed advance = 0;
    FT_Get_Advance(reference_face.get(), FT_Get_Char_Index(reference_face.get(), code),
                   FT_LOAD_NO_SCALE, &advance);
    // FreeType gives the advance in font units of 1/2048 em, so it is scaled to 1000 and rounded
    // to a whole number.
    EXPECT_EQ(metrics.Advance, std::lround(advance * 1000.0 / 2048));
  }
}

TEST(GlyphFaceTest, LineMetricsComeFromTheWindowsMetrics) {
  // DejaVu Sans: em 2048, usWinAscent 1901, usWinDescent 483.
  TGlyphFace face = OpenFace({enginetest::kDejaVuSans});
  // 1901 * 1000 / 2048 is 928.2 and 483 * 1000 / 2048 is 235.8, so the second value shows rounding
  // and not truncation.
  EXPECT_EQ(face.Ascent(), 928);
  EXPECT_EQ(face.Descent(), 236);
}

TEST(GlyphFaceTest, BlackBoxEnclosesTheOutline) {
  TGlyphFace face = OpenFace({enginetest::kDejaVuSans});
  std::vector<TOutlineBuilder::TContour> contours;
  const TGlyphMetrics m = face.LoadGlyph(u'g', contours);
  int32_t min_x = INT32_MAX, max_x = INT32_MIN, min_y = INT32_MAX, max_y = INT32_MIN;
  for (const auto& contour : contours) {
    for (const auto& p : contour) {
      min_x = std::min(min_x, p.X), max_x = std::max(max_x, p.X);
      min_y = std::min(min_y, p.Y), max_y = std::max(max_y, p.Y);
    }
  }
  EXPECT_LE(m.OriginX * 65536, min_x);
  EXPECT_GE((m.OriginX + m.BlackBoxX) * 65536, max_x);
  // OriginY counts upward from the baseline and the points count downward, hence the minus. An
  // OriginY of 560 and a height of 768 put the box from -560 to 208.
  EXPECT_LE(-m.OriginY * 65536, min_y);  // the box's origin is its top, y up
  EXPECT_GE((m.BlackBoxY - m.OriginY) * 65536, max_y);
  EXPECT_GT(m.OriginY - m.BlackBoxY, -300);  // g descends below the baseline
  EXPECT_LT(m.OriginY - m.BlackBoxY, 0);
}

TEST(GlyphFaceTest, SpaceHasAnAdvanceAndNoOutline) {
  TGlyphFace face = OpenFace({enginetest::kDejaVuSans});
  std::vector<TOutlineBuilder::TContour> contours;
  const TGlyphMetrics m = face.LoadGlyph(u' ', contours);
  EXPECT_EQ(m.Advance, std::lround(651 * 1000.0 / 2048));
  EXPECT_TRUE(contours.empty());
}

TEST(GlyphFaceTest, CffGlyphHasClosedContoursOfNonZeroArea) {
  // This font's curves are cubic, which the reference class refuses, so the glyph is checked by
  // contour count, area and winding instead.
  TGlyphFace face = OpenFace({enginetest::kNimbusSansCff});
  std::vector<TOutlineBuilder::TContour> contours;
  const TGlyphMetrics m = face.LoadGlyph(u'O', contours);
  ASSERT_EQ(contours.size(), 2u);
  for (const auto& contour : contours) {
    EXPECT_GT(contour.size(), 8u);
    EXPECT_GT(std::abs(Area(contour)), 1000.0);
  }
  // The two rings wind opposite ways, so the counter stays open under the non-zero rule.
  EXPECT_LT(Area(contours[0]) * Area(contours[1]), 0);
  EXPECT_GT(m.BlackBoxX, 600);
}

TEST(GlyphFaceTest, SyntheticStylesWidenAndSlant) {
  TGlyphFace plain = OpenFace({enginetest::kDejaVuSans});
  // The third member asks for synthetic bold, and the fourth is the slant, as a shift in X per
  // unit of height.
  TGlyphFace bold = OpenFace({enginetest::kDejaVuSans, 0, true, 0});
  TGlyphFace oblique = OpenFace({enginetest::kDejaVuSans, 0, false, 0.2});
  std::vector<TOutlineBuilder::TContour> contours;
  const TGlyphMetrics p = plain.LoadGlyph(u'l', contours);
  const TGlyphMetrics b = bold.LoadGlyph(u'l', contours);
  const TGlyphMetrics o = oblique.LoadGlyph(u'l', contours);
  // The widening is added before rounding: 277.83 + 41.67 is just under 319.5 and gives 319,
  // whereas rounding each part first would give 320.
  EXPECT_EQ(b.Advance, std::lround(569 * 1000.0 / 2048 + 1000.0 / 24));  // 1/24 em more
  EXPECT_NEAR(b.BlackBoxX, p.BlackBoxX + 42, 2);
  EXPECT_EQ(o.Advance, p.Advance);
  // The stem leans right by 0.2 of its height.
  EXPECT_NEAR(o.BlackBoxX, p.BlackBoxX + 0.2 * p.BlackBoxY, 2);
}

TEST(GlyphFaceTest, AFileThatIsNoFontIsRefused) {
  // The path does not exist, so the constructor itself throws and no face object comes into being.
  EXPECT_THROW(OpenFace({"/nonexistent/font.ttf"}), engine::EFontError);
}

}  // namespace
