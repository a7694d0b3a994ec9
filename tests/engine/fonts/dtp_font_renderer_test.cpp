/*
 * Checks the text renderer against the glyphs of the font it draws with: expected widths, pen
 * positions and points are worked out from the metrics and outlines that GetGlyph returns. A test
 * sets size, spacing or segment length first, then measures text or adds its outline to a polygon
 * in 16.16 fixed point. When a placement list is set, drawing also records where each character's
 * pen and contours are. Many tests use size 1000, because glyph metrics are in thousandths of the
 * em and then map one to one.
 */
#include "engine/fonts/dtp_font_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "../font_test_support.h"
#include "engine/fonts/dtp_font_manager.h"
#include "platform/polygon32.h"

namespace {

using engine::TdtpFont;
using engine::TdtpFontManager;
using engine::TdtpFontRenderer;
using engine::TdtpGlyphPlacementList;
using platform::TPolygon32;

class FontRendererTest : public ::testing::Test {
 protected:
  // The renderer is given a raw pointer, so each test keeps the returned shared pointer in a local
  // declared before its renderer.
  std::shared_ptr<TdtpFont> Font(engine::TFontStyles style = 0) {
    return manager_.AcquireFont("DejaVu Sans", style, nullptr);
  }
  TdtpFontManager manager_{enginetest::TestGlyphEngine()};
};

TEST_F(FontRendererTest, LineMetricsScaleWithSize) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(10);
  // The font's ascent is 928 and its descent 236 thousandths of the em: 928 * 10 / 1000 gives
  // 9.28, and the line height is their sum, 1164 * 10 / 1000.
  EXPECT_DOUBLE_EQ(renderer.GetAscent(), 9.28);
  EXPECT_DOUBLE_EQ(renderer.GetLineHeight(), 11.64);
  EXPECT_DOUBLE_EQ(font->GetLineHeight(10), 11.64);
}

TEST_F(FontRendererTest, MeasureTextAddsAdvancesAndSpacingBetweenCharacters) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(2);
  const int32_t h = font->GetGlyph(u'H').Advance();
  const int32_t g = font->GetGlyph(u'g').Advance();
  // Measuring cannot give -1, so the zero for empty text shows that the width was really written.
  double width = -1, height = -1;
  renderer.MeasureText("", width, height);
  EXPECT_EQ(width, 0);
  renderer.MeasureText("Hg", width, height);
  EXPECT_DOUBLE_EQ(width, (h + g) * 2 / 1000.0);
  EXPECT_DOUBLE_EQ(height, renderer.GetLineHeight());
  renderer.SetCharacterSpacing(0.1);
  renderer.MeasureText("Hg", width, height);
  // Spacing is a fraction of the size: 0.1 is 100 thousandths. It is added once, between the two
  // characters and not after the last, so the width grows by 0.2 at size 2.
  EXPECT_DOUBLE_EQ(width, (h + g + 100) * 2 / 1000.0);
}

TEST_F(FontRendererTest, TrimToInkMeasuresOneCharacterByItsBlackBox) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  renderer.SetTrimToInk(true);
  bool saw_negative = false;
  for (char c : std::string("jfHgy")) {
    const engine::TdtpGlyph& glyph = font->GetGlyph(static_cast<uint16_t>(c));
    saw_negative |= glyph.OriginX() < 0;
    // Ink that starts left of the origin is measured by its box alone; otherwise the gap before
    // the ink counts too. An OriginX of -20 with a box of 200 gives 200, and 50 with a box of 400
    // gives 450.
    const double expected =
        glyph.OriginX() < 0 ? glyph.BlackBoxX() : glyph.OriginX() + glyph.BlackBoxX();
    double width = 0, height = 0;
    renderer.MeasureText(std::string(1, c), width, height);
    EXPECT_DOUBLE_EQ(width, expected) << c;
  }
  EXPECT_TRUE(saw_negative);  // "j" starts left of its origin
}

TEST_F(FontRendererTest, CharPositionsAddSpacingAfterEveryCharacter) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1);
  renderer.SetCharacterSpacing(0.05);
  // One slot more than there are characters, for the pen position after the last. The é is two
  // bytes in UTF-8 but one character, so four slots are enough. The Y of 7 must survive, as only X
  // is filled in.
  std::vector<platform::TFloatPoint> positions(4, {0, 7});
  renderer.GetCharPositions("Hg\u00e9", positions);
  const double unit = 1 / 1000.0;
  double x = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(positions[i].X, static_cast<float>(x));
    EXPECT_EQ(positions[i].Y, 7);
    // The spacing of 0.05 is 50 thousandths, and unlike in MeasureText it also follows the last
    // character.
    x += unit * (font->GetGlyph(u"Hg\u00e9"[i]).Advance() + 50);
  }
  EXPECT_FLOAT_EQ(positions[3].X, static_cast<float>(x));
  std::vector<platform::TFloatPoint> short_array(3);
  EXPECT_THROW(renderer.GetCharPositions("Hg\u00e9", short_array), std::length_error);
}

TEST_F(FontRendererTest, OutlineAtUnitScaleIsTheGlyphsOutlineMovedToThePen) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);  // one glyph unit is one target unit
  TdtpGlyphPlacementList placements;
  renderer.SetPlacements(&placements);
  TPolygon32 polygon;
  renderer.AddTextOutline("H g", polygon, 10, 20, 1);
  const engine::TdtpGlyph& h = font->GetGlyph(u'H');
  const engine::TdtpGlyph& g = font->GetGlyph(u'g');
  const int32_t space = font->GetGlyph(u' ').Advance();
  ASSERT_EQ(placements.Count(), 3);
  EXPECT_EQ(placements.GetItem(0).Left, 10 * 65536);
  // The right ink edge is the pen plus the black box width; OriginX does not enter into it.
  EXPECT_EQ(placements.GetItem(0).InkRight, (10 + h.BlackBoxX()) * 65536);
  EXPECT_EQ(placements.GetItem(1).ContourCount, 0);  // the space
  // A character without contours still records where its empty range starts, which is the index of
  // the next character's first contour.
  EXPECT_EQ(placements.GetItem(1).FirstContour, placements.GetItem(2).FirstContour);
  EXPECT_EQ(placements.GetItem(2).Left, (10 + h.Advance() + space) * 65536);
  ASSERT_EQ(polygon.ContourCount(), size_t(h.ContourCount() + g.ContourCount()));
  const auto& first = polygon.Contour(size_t(placements.GetItem(2).FirstContour))[0];
  const auto& source = g.Outline()->Contour(0)[0];
  // At this size both axes are only shifted, X by the recorded pen and Y by the baseline, with no
  // scaling or flip.
  EXPECT_EQ(first.X, source.X + placements.GetItem(2).Left);
  EXPECT_EQ(first.Y, source.Y + 20 * 65536);
}

TEST_F(FontRendererTest, PointsBeyondTheFixedRangeSaturate) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  TPolygon32 polygon;
  // Near both ends of the 16.16 range, so the glyph's right side and top leave it.
  const int64_t pen = int64_t{32767 - 300} * 65536;
  // The pen is at 32467 and the baseline at -32567, so points more than about 300 units to the
  // right or 200 units up fall outside the range.
  const int64_t baseline = int64_t{-32767 + 200} * 65536;
  renderer.AddTextOutline("H", polygon, 32767 - 300, -32767 + 200, 1);
  const auto source = font->GetGlyph(u'H').Outline()->Contours();
  const auto mapped = polygon.Contours();
  ASSERT_EQ(mapped.size(), source.size());
  bool saturated_x = false, saturated_y = false;
  for (size_t c = 0; c < source.size(); ++c) {
    ASSERT_EQ(mapped[c].size(), source[c].size());
    for (size_t i = 0; i < source[c].size(); ++i) {
      // The expected sum is formed in 64 bits and then clamped; in 32 bits it would overflow
      // before it could be compared with the limit.
      const int64_t x = std::min<int64_t>(source[c][i].X + pen, INT32_MAX);
      const int64_t y = std::max<int64_t>(source[c][i].Y + baseline, INT32_MIN);
      EXPECT_EQ(mapped[c][i].X, x);
      EXPECT_EQ(mapped[c][i].Y, y);
      saturated_x |= x == INT32_MAX;
      saturated_y |= y == INT32_MIN;
    }
  }
  // Unless points really reached both limits, the comparisons above would say nothing about
  // saturation.
  EXPECT_TRUE(saturated_x && saturated_y);
}

TEST_F(FontRendererTest, UnderlineAndStrikeoutAddBarsWoundLikeTheGlyphs) {
  auto font = Font(engine::fsUnderline | engine::fsStrikeOut);
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  TdtpGlyphPlacementList placements;
  renderer.SetPlacements(&placements);
  TPolygon32 polygon;
  renderer.AddTextOutline(" H", polygon, 0, 0, 1);
  const engine::TdtpGlyph& h = font->GetGlyph(u'H');
  ASSERT_EQ(placements.Count(), 2);
  // The space has no contours of its own, so these two are its underline and strikeout bars, as
  // wide contours as any glyph's.
  EXPECT_EQ(placements.GetItem(0).ContourCount, 2);
  EXPECT_EQ(placements.GetItem(1).ContourCount, h.ContourCount() + 2);
  const auto points = polygon.Contours();
  ASSERT_EQ(points.size(), size_t(4 + h.ContourCount()));
  // The space has no outline to take a winding from: its bars start bottom-left.
  const int32_t descent = font->Descent();
  EXPECT_EQ(points[0][0].X, 0);
  // Y grows downward. With a descent of 236 the underline runs from 206 at its bottom to 131 at
  // its top, and the strikeout bar starts at 255 - 464 = -209, above the baseline.
  EXPECT_EQ(points[0][0].Y, (descent - 30) * 65536);
  EXPECT_EQ(points[0][2].Y, (descent - 105) * 65536);
  EXPECT_EQ(points[1][0].Y, (255 - font->Ascent() / 2) * 65536);
  // H: orientation 1 or 2 sets the corner order of its bars.
  const auto& bar = points[size_t(2 + h.ContourCount())];
  const int32_t pen = font->GetGlyph(u' ').Advance() * 65536;
  EXPECT_EQ(bar[0].X, pen);
  EXPECT_EQ(bar[0].Y, (h.GetOrientation() == 1 ? descent - 105 : descent - 30) * 65536);
  // A zero would pass the check above by falling into its second branch, without any winding
  // having been taken from the glyph.
  EXPECT_NE(h.GetOrientation(), 0);
}

TEST_F(FontRendererTest, SplittingBreaksEdgesIntoPiecesOfTheSegmentLength) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  TPolygon32 whole, split;
  renderer.AddTextOutline("H", whole, 0, 0, 1);
  renderer.SetMaxSegmentLength(10);
  renderer.AddTextOutline("H", split, 0, 0, 1);
  ASSERT_EQ(whole.ContourCount(), split.ContourCount());
  const auto contour = split.Contour(0);
  EXPECT_GT(contour.size(), 5 * whole.Contour(0).size());
  EXPECT_EQ(contour[0], whole.Contour(0)[0]);
  for (size_t i = 0; i < contour.size(); ++i) {
    const auto& a = contour[i];
    const auto& b = contour[(i + 1) % contour.size()];
    // The number of pieces is the length divided by 10 and rounded, so a piece can exceed 10: an
    // edge of 14.9 stays whole, while one of 16 becomes two pieces of 8.
    EXPECT_LE(std::hypot(double(a.X) - b.X, double(a.Y) - b.Y) / 65536, 15.0);
  }
}

TEST_F(FontRendererTest, EachEdgeIsSplitIntoItsRoundedLengthOverTheSegmentPieces) {
  // Segments around twice, once and two thirds of each edge's length of the first contour: the
  // short edges that stay whole, halves that round to even, and edges split in two.
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  TPolygon32 whole;
  // Every split below uses the same fractional pen, so the edges measured on this outline are the
  // very ones being divided.
  renderer.AddTextOutline("H", whole, 0.3, 0.7, 1);
  const auto points = whole.Contour(0);
  auto edgeLength = [&](size_t k) {  // of the edge closing on point k modulo the count
    const auto& a = points[k - 1];
    const auto& b = points[k % points.size()];
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    // On a horizontal or vertical edge one difference is zero and the other is the exact length.
    // Only slanted edges need the square root, rounded to a whole 16.16 step.
    return dx == 0 || dy == 0 ? std::abs(dx + dy) : std::nearbyint(std::hypot(dx, dy));
  };
  for (size_t e = 1; e <= points.size(); ++e)
    for (double factor : {2.0, 2.0001, 1.0, 2.0 / 3}) {
      const double segment = std::nearbyint(edgeLength(e) * factor);
      if (segment <= 0) continue;
      size_t expected = 0;
      // Halves round to even: a ratio of 0.5 gives 0, which the maximum lifts to one piece, and
      // 1.5 gives two. All edges are summed, since the segment taken from one edge divides the
      // others too.
      for (size_t k = 1; k <= points.size(); ++k)
        expected += static_cast<size_t>(std::max(1.0, std::nearbyint(edgeLength(k) / segment)));
      TPolygon32 split;
      // Turns steps back into target units. Dividing by a power of two is exact, so the intended
      // halves stay halves.
      renderer.SetMaxSegmentLength(segment / 65536);
      renderer.AddTextOutline("H", split, 0.3, 0.7, 1);
      EXPECT_EQ(split.Contour(0).size(), expected) << e << " " << factor;
    }
}

TEST_F(FontRendererTest, PiecesPerEdgeAreCappedForATinySegmentAtALargeScale) {
  auto font = Font();
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  renderer.SetMaxSegmentLength(1e-7);  // one 16.16 step at scale 100
  TPolygon32 polygon;
  renderer.AddTextOutline("H", polygon, 0, 0, 100);
  const size_t original = font->GetGlyph(u'H').Outline()->Points().size();
  const size_t total = polygon.Points().size();
  // A closed contour has as many edges as points, so the point count times the cap bounds the
  // total. The lower bound below shows that edges are in fact cut up to near the cap.
  EXPECT_LE(total, original * TdtpFontRenderer::kMaxPiecesPerEdge);
  EXPECT_GT(total, original * TdtpFontRenderer::kMaxPiecesPerEdge / 2);
}

}  // namespace

namespace {

// Target points round to the nearest 16.16 step, halves to the even one.
TEST(FontRendererRoundingTest, PenPositionsRoundHalfToEven) {
  TdtpFontManager manager(enginetest::TestGlyphEngine());
  auto font = manager.AcquireFont("DejaVu Sans", 0, nullptr);
  TdtpFontRenderer renderer(font.get());
  renderer.SetSize(1000);
  TdtpGlyphPlacementList placements;
  renderer.SetPlacements(&placements);
  // The first number is a pen position in 16.16 steps. 0.5 goes to the even 0, while 1.5 and 2.5
  // both go to 2; 0.75 is no half and simply goes to the nearest step.
  const std::pair<double, int32_t> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},
                                              {-0.5, 0}, {-1.5, -2}, {0.75, 1}};
  for (const auto& [steps, expected] : cases) {
    TPolygon32 polygon;
    // A space is enough, because only the recorded pen is read.
    renderer.AddTextOutline(" ", polygon, steps / 65536, 0, 1);
    EXPECT_EQ(placements.GetItem(0).Left, expected) << steps;
  }
}

}  // namespace
