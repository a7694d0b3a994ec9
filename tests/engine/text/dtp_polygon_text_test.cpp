#include "engine/text/dtp_polygon_text.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "../fake_shape_document.h"
#include "../font_test_support.h"
#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/text/dtp_curved_text.h"
#include "engine/text/dtp_wavy_text.h"

namespace {

using namespace engine;
using platform::TFixed;
using platform::TFixedPoint;
using platform::TPolygon32;
using std::numbers::pi;

constexpr double kOne = 65536;

// A document whose outline fonts come from the test font files.
class FontDocument : public enginetest::FakeShapeDocument {
 public:
  TdtpFontManager* FontManager() override { return &fonts; }
  TdtpFontManager fonts{enginetest::TestGlyphEngine()};
};

struct TBox {
  double Left, Top, Right, Bottom;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

// In millimetres.
TBox BoxOf(const TPolygon32& polygon) {
  TBox box{1e300, 1e300, -1e300, -1e300};
  for (const auto& contour : polygon.Contours())
    for (const TFixedPoint& p : contour) {
      box.Left = std::min(box.Left, p.X / kOne);
      box.Top = std::min(box.Top, p.Y / kOne);
      box.Right = std::max(box.Right, p.X / kOne);
      box.Bottom = std::max(box.Bottom, p.Y / kOne);
    }
  return box;
}

// The pixels the text paints under the transform onto a grey bitmap of the size.
std::vector<uint32_t> PaintedPixels(TdtpPolygonText& text, const TdtpAffineTransform& transform,
                                    int width, int height) {
  text.SetTransform(transform);
  platform::TBitmap32 bitmap(width, height);
  bitmap.Clear(0xFF808080);
  text.PaintDIB(bitmap, {});
  std::vector<uint32_t> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Pixel(x, y));
  return pixels;
}

class PolygonTextTest : public ::testing::Test {
 protected:
  // A text of the kind in the document, in the test font.
  template <typename T>
  std::unique_ptr<T> Make(const std::string& text) {
    auto shape = std::make_unique<T>();
    shape->SetFontName("DejaVu Sans");
    shape->SetFontHeight(10);
    shape->SetText(text);
    shape->SetDocument(&doc);
    return shape;
  }
  // The straight width the renderer measures for the text at font height 10.
  double StraightWidth(const std::string& text) {
    auto font = doc.fonts.AcquireFont("DejaVu Sans", 0, nullptr);
    TdtpFontRenderer renderer(font.get());
    renderer.SetSize(10);
    double w = 0, h = 0;
    renderer.MeasureText(text, w, h);
    return w;
  }

  FontDocument doc;
};

TEST_F(PolygonTextTest, OutlineAndExtentComeFromTheFontAndTheBoxFitsThem) {
  auto text = Make<TdtpPolygonText>("Hello");
  ASSERT_TRUE(text->HasFont());
  EXPECT_FALSE(text->Outline().Points().empty());
  EXPECT_EQ(text->Placements().Count(), 5);
  EXPECT_DOUBLE_EQ(text->TextWidth(), StraightWidth("Hello"));
  EXPECT_NEAR(text->TextHeight(), 11.64, 1e-9);  // DejaVu's line height at 10 mm
  float w = 0, h = 0;
  text->GetTextExtent(2, 1, w, h);  // the whole text whatever is asked
  EXPECT_FLOAT_EQ(w, static_cast<float>(text->TextWidth()));
  EXPECT_FLOAT_EQ(text->DocWidth(), w);  // AutoSize
  EXPECT_FLOAT_EQ(text->DocHeight(), h);
  // The text's top at y 0: the ink stays inside the line.
  const TBox ink = BoxOf(text->Outline());
  EXPECT_GE(ink.Top, 0);
  EXPECT_LE(ink.Bottom, text->TextHeight());
  text->SetDocument(nullptr);
}

TEST_F(PolygonTextTest, WithoutADocumentThereIsNoFontAndNoOutline) {
  TdtpPolygonText text;
  text.SetText("abc");
  EXPECT_FALSE(text.HasFont());
  EXPECT_TRUE(text.Outline().Points().empty());
  float w = -1, h = -1;
  text.GetTextExtent(1, 3, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(PolygonTextTest, PaintsTheInkInTheFontColour) {
  auto text = Make<TdtpPolygonText>("I");
  text->SetFontColor(0x0000FF);  // red
  const double scale = 8;
  platform::TBitmap32 bitmap(static_cast<int>(text->DocWidth() * scale) + 2,
                             static_cast<int>(text->DocHeight() * scale) + 2);
  bitmap.Clear(0);
  text->SetTransform({scale, 0, 0, scale, 0, 0});
  text->PaintDIB(bitmap, {});
  const TBox ink = BoxOf(text->Outline());
  const int x = static_cast<int>((ink.Left + ink.Right) / 2 * scale);
  const int y = static_cast<int>((ink.Top + ink.Bottom) / 2 * scale);
  EXPECT_EQ(bitmap.Pixel(x, y), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0u);
  text->SetDocument(nullptr);
}

TEST_F(PolygonTextTest, ThinnedPaintMatchesTheFullOutline) {
  auto text = Make<TdtpPolygonText>("Sphinx of black quartz");
  for (double scale : {4.0, 40.0}) {
    const int w = static_cast<int>(text->DocWidth() * scale) + 2;
    const int h = static_cast<int>(text->DocHeight() * scale) + 2;
    platform::TBitmap32 painted(w, h), exact(w, h);
    painted.Clear(0);
    exact.Clear(0);
    text->SetTransform({scale, 0, 0, scale, 0, 0});
    text->PaintDIB(painted, {});
    platform::TArrayOfArrayOfFloatPoint contours;
    for (const auto& contour : text->Outline().Contours()) {
      auto& out = contours.emplace_back();
      for (const TFixedPoint& p : contour)
        out.push_back(
            {static_cast<float>(p.X / kOne * scale), static_cast<float>(p.Y / kOne * scale)});
    }
    platform::PolyPolygonFS(exact, contours, platform::clBlack32, platform::pfWinding);
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        worst = std::max(worst,
                         std::abs(static_cast<int>(platform::AlphaComponent(painted.Pixel(x, y))) -
                                  static_cast<int>(platform::AlphaComponent(exact.Pixel(x, y)))));
    EXPECT_LE(worst, 24) << scale;  // under a tenth of a pixel's coverage
  }
  text->SetDocument(nullptr);
}

// A text laid out again repeats the glyphs its last outline had thinned: it paints what the same
// text painted the first time.
TEST_F(PolygonTextTest, ATextLaidOutAgainPaintsWhatAFreshOnePaints) {
  auto paint = [](TdtpPolygonText& text) {
    return PaintedPixels(text, {3.7, 0, 0, 3.7, 0.6, 1.1}, 360, 60);
  };
  auto edited = Make<TdtpPolygonText>("Sphinx of black");
  paint(*edited);
  edited->SetText("black quartz, Sphinx");
  edited->UpdateLayout();
  auto fresh = Make<TdtpPolygonText>("black quartz, Sphinx");
  EXPECT_EQ(paint(*edited), paint(*fresh));
  edited->SetDocument(nullptr);
  fresh->SetDocument(nullptr);
}

// Painting keeps the storage of its contours between paints: a shorter text after a longer one,
// and a text made shorter, paint what they paint on a thread that painted nothing before.
TEST_F(PolygonTextTest, PaintsAfterLongerTextsAreThoseOfAFirstPaint) {
  auto paint = [](TdtpPolygonText& text) {
    return PaintedPixels(text, {3.1, 0, 0, 3.1, 0.3, 0.8}, 420, 50);
  };
  auto longer = Make<TdtpPolygonText>("Sphinx of black quartz, judge my vow");
  auto shorter = Make<TdtpPolygonText>("Jinx");
  std::vector<uint32_t> firstShorter, firstLonger;
  std::thread([&] {
    firstShorter = paint(*shorter);
    firstLonger = paint(*longer);
  }).join();
  EXPECT_EQ(paint(*longer), firstLonger);
  EXPECT_EQ(paint(*shorter), firstShorter);
  EXPECT_EQ(paint(*longer), firstLonger);
  longer->SetText("Jinx");
  longer->UpdateLayout();
  EXPECT_EQ(paint(*longer), firstShorter);
  longer->SetDocument(nullptr);
  shorter->SetDocument(nullptr);
}

// The painted pixels of texts, kinds, scales and bitmaps, each held as the hash of the bitmap it
// gave when it was first checked by eye: faster painting must not move a single coverage value.
TEST_F(PolygonTextTest, PaintedPixelsStayThoseOfTheFirstCheckedPainting) {
  const std::string sentence =
      "The quick brown fox jumps over the lazy dog, 0123456789! The quick brown fox jumps over";
  struct TCase {
    const char* Name;
    std::string Text;
    bool Curved;
    double Scale;
    double Angle;  // degrees the device turns the text
    platform::TCombineMode Combine;
    bool Clipped;  // only the middle of the bitmap may be painted
    uint64_t Hash;
  };
  const TCase cases[] = {
      {"empty", "", false, 4, 0, platform::cmBlend, false, 13484725184232131061uLL},
      {"spaces", "   ", false, 4, 0, platform::cmBlend, false, 13921487495288546085uLL},
      {"one word", "Sphinx", false, 4, 0, platform::cmBlend, false, 9490468434983674729uLL},
      {"sentence", sentence, false, 4, 0, platform::cmBlend, false, 4482790567591509192uLL},
      {"sentence small", sentence, false, 0.7, 0, platform::cmBlend, false, 7336260211138821561uLL},
      {"word large", "Quartz", false, 40, 0, platform::cmBlend, false, 9913349538164194170uLL},
      {"turned", "Sphinx of black", false, 5, 17, platform::cmBlend, false, 7724671962857754767uLL},
      {"merged", "Sphinx of black", false, 4, 0, platform::cmMerge, false, 6083332642748175736uLL},
      {"clipped", sentence, false, 4, 0, platform::cmBlend, true, 208147634971485830uLL},
      {"non-Latin",
       "\u0416\u0438\u0437\u043d\u044c \u0395\u03bb\u03bb\u03ac\u03b4\u03b1 "
       "\u05e9\u05dc\u05d5\u05dd \u4e2d\u6587 a\U0001F600b",
       false, 4, 0, platform::cmBlend, false, 107784885884235143uLL},
      {"curved", "Round and round", true, 4, 0, platform::cmBlend, false, 17765679827244267285uLL},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TdtpPolygonText> text;
    if (c.Curved) {
      auto curved = Make<TdtpCurvedText>(c.Text);
      curved->SetCurveAngle(60);
      text = std::move(curved);
    } else {
      text = Make<TdtpPolygonText>(c.Text);
    }
    text->SetFontColor(0x336699);
    const double reach = std::hypot(text->DocWidth(), text->DocHeight()) * c.Scale;
    const int size = static_cast<int>(reach) + 4;
    platform::TBitmap32 bitmap(size, size);
    bitmap.Clear(0xFF808080);
    bitmap.SetCombineMode(c.Combine);
    if (c.Clipped) bitmap.SetClipRect({size / 4, 0, size / 2, size});
    const double turn = c.Angle * pi / 180;
    const double cs = std::cos(turn) * c.Scale, sn = std::sin(turn) * c.Scale;
    text->SetTransform({cs, sn, -sn, cs, 1.3, 2.6});
    // Twice, so that the edges are blended onto painted ones as well.
    text->PaintDIB(bitmap, {});
    text->PaintDIB(bitmap, {});
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        hash ^= bitmap.Pixel(x, y);
        hash *= 1099511628211ull;
      }
    EXPECT_EQ(hash, c.Hash) << c.Name;
    text->SetDocument(nullptr);
  }
}

TEST_F(PolygonTextTest, OutlineFarBeyondTheFixedRangeIsClippedBeforeFilling) {
  TdtpPolygonText text;
  // A 2 mm square at (1, 1) seen at 10^6 pixels per millimetre, its middle on a small bitmap.
  text.Outline().NewLine();
  for (auto [x, y] : {std::pair{1, 1}, {3, 1}, {3, 3}, {1, 3}})
    text.Outline().Add({static_cast<TFixed>(x * kOne), static_cast<TFixed>(y * kOne)});
  const double s = 1e6;
  text.SetTransform({s, 0, 0, s, -2 * s + 5, -2 * s + 5});
  platform::TBitmap32 bitmap(10, 10);
  bitmap.Clear(0);
  text.PaintDIB(bitmap, {});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(bitmap.Pixel(x, y), platform::clBlack32) << x << "," << y;

  // Only its corner in view: exactly the pixels right of and below (5, 5).
  text.SetTransform({s, 0, 0, s, -s + 5, -s + 5});
  bitmap.Clear(0);
  text.PaintDIB(bitmap, {});
  EXPECT_EQ(bitmap.Pixel(4, 4), 0u);
  EXPECT_EQ(bitmap.Pixel(4, 7), 0u);
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clBlack32);
  EXPECT_EQ(bitmap.Pixel(9, 9), platform::clBlack32);
}

TEST_F(PolygonTextTest, CaretPositionsFollowTheStraightBaselineEvenWhenCurved) {
  auto straight = Make<TdtpPolygonText>("Abc");
  auto curved = Make<TdtpCurvedText>("Abc");
  curved->SetCurveAngle(60);
  for (TdtpPolygonText* text : {static_cast<TdtpPolygonText*>(straight.get()),
                                static_cast<TdtpPolygonText*>(curved.get())}) {
    text->BuildCharPositions();
    const auto& positions = text->CharPositions();
    ASSERT_EQ(positions.size(), 4u);
    const TdtpGlyphPlacementList& placements = text->Placements();
    for (int i = 0; i < 3; ++i)
      EXPECT_FLOAT_EQ(positions[i].X, placements.GetItem(i).Left / 65536.0f) << i;
    EXPECT_FLOAT_EQ(positions[3].X, placements.GetItem(2).InkRight / 65536.0f);
  }
  EXPECT_EQ(straight->CharPositions(), curved->CharPositions());
  straight->SetDocument(nullptr);
  curved->SetDocument(nullptr);
}

TEST_F(PolygonTextTest, TransformMethodSwitchesEdgeSubdivisionAndRecordsUndo) {
  auto curved = Make<TdtpCurvedText>("Arc");
  EXPECT_EQ(curved->TransformMethod(), 1);
  EXPECT_TRUE(curved->SubdivideEdges());
  EXPECT_TRUE(curved->AutoOrigin());
  doc.undo.clear();
  curved->SetTransformMethod(0);
  EXPECT_TRUE(curved->SubdivideEdges());
  curved->SetTransformMethod(1);
  EXPECT_FALSE(curved->SubdivideEdges());
  curved->SetTransformMethod(0);
  EXPECT_TRUE(curved->SubdivideEdges());
  ASSERT_EQ(doc.undo.size(), 3u);
  EXPECT_EQ(doc.undo[0].PropertyName, "TransformMethod");
  EXPECT_EQ(doc.undo[0].Value, "1");
  curved->SetPropertyByName("transformmethod", "1");
  EXPECT_EQ(curved->TransformMethod(), 1);
  curved->SetPropertyByName("curveangle", "12.5");
  EXPECT_FLOAT_EQ(curved->CurveAngle(), 12.5f);
  EXPECT_EQ(doc.undo.back().PropertyName, "CurveAngle");
  curved->SetDocument(nullptr);
}

TEST_F(PolygonTextTest, DeletedTextKeepsTheMeasuredExtent) {
  auto curved = Make<TdtpCurvedText>("Gone");
  curved->SetCurveAngle(45);
  auto wavy = Make<TdtpWavyText>("Gone");
  wavy->WaveX().SetWaveLength(10);
  wavy->WaveX().SetAmplitude(1);
  for (TdtpPolygonText* text :
       {static_cast<TdtpPolygonText*>(curved.get()), static_cast<TdtpPolygonText*>(wavy.get())}) {
    for (const std::string& empty : {std::string(), std::string("  ")}) {
      text->SetText(empty);
      EXPECT_NEAR(text->TextHeight(), 11.64, 1e-9) << text->ClassName();
      EXPECT_DOUBLE_EQ(text->TextWidth(), StraightWidth(empty)) << text->ClassName();
    }
  }
  curved->SetDocument(nullptr);
  wavy->SetDocument(nullptr);
}

TEST_F(PolygonTextTest, BentTextsBoxIsTheDeformedOutlinesBoxFromTheOrigin) {
  auto curved = Make<TdtpCurvedText>("Over the hill");
  const double straight = curved->TextWidth();
  for (uint8_t method : {0, 1}) {
    curved->SetTransformMethod(method);
    curved->SetCurveAngle(90);  // half a circle: narrower than the straight text, much higher
    const TBox box = BoxOf(curved->Outline());
    EXPECT_NEAR(box.Left, 0, 1e-4);
    EXPECT_NEAR(box.Top, 0, 1e-4);
    EXPECT_DOUBLE_EQ(curved->TextWidth(), box.Width());
    EXPECT_DOUBLE_EQ(curved->TextHeight(), box.Height());
    EXPECT_FLOAT_EQ(curved->DocWidth(), static_cast<float>(box.Width()));
    EXPECT_LT(box.Width(), straight);
    EXPECT_GT(box.Height(), straight / pi);
    curved->SetCurveAngle(0);
  }
  curved->SetDocument(nullptr);
}

TEST_F(PolygonTextTest, TinyAnglesStayStraightAndSmallOnesStayInRange) {
  // A straight text moved to its ink's origin, as a curved one is.
  auto straight = Make<TdtpCurvedText>("A rather long line of text");
  const TBox flat = BoxOf(straight->Outline());
  for (float angle : {0.0f, 0.01f, -0.049f}) {
    straight->SetCurveAngle(angle);
    EXPECT_DOUBLE_EQ(BoxOf(straight->Outline()).Width(), flat.Width()) << angle;
    EXPECT_DOUBLE_EQ(straight->TextWidth(), flat.Width()) << angle;
  }
  // 0.06 degrees over some 150 mm is a radius of about 70 m, past 2^31 in 16.16.
  ASSERT_GT(straight->TextWidth() * 180 / (0.12 * pi) * kOne, 2147483648.0);
  for (uint8_t method : {0, 1}) {
    straight->SetTransformMethod(method);
    for (float angle : {0.06f, -0.06f}) {
      straight->SetCurveAngle(0);
      const double width = straight->TextWidth(), height = straight->TextHeight();
      straight->SetCurveAngle(angle);
      EXPECT_NEAR(straight->TextWidth(), width, width * 0.01) << int{method} << " " << angle;
      EXPECT_NEAR(straight->TextHeight(), height, 0.5) << int{method} << " " << angle;
    }
  }
  straight->SetDocument(nullptr);
}

// Points at x = 0, W / 2 and W on one line of a W x H text, bent by 90 degrees (R = W / pi).
struct TBentLine {
  TFixedPoint left, middle, right;
};

TBentLine BendLine(double lineY, double angle) {
  const double w = 30, h = 6;
  TPolygon32 outline;
  for (double x : {0.0, w / 2, w})
    outline.Add({static_cast<TFixed>(x * kOne), static_cast<TFixed>(lineY * kOne)});
  TdtpCurvedText::BendOutline(outline, {}, static_cast<TFixed>(w * kOne),
                              static_cast<TFixed>(h * kOne), angle, 0, false);
  const auto p = outline.Contour(0);
  return {p[0], p[1], p[2]};
}

TEST(CurvedText, NinetyDegreesBendsTheLineOverAHalfCircleOfRadiusWidthOverPi) {
  const double r = 30 / pi;
  struct Case {
    double lineY, angle, radius, rise;  // rise: how far the middle lies above the ends
  };
  const Case cases[] = {
      {6, 90, r, r},          // arch: the bottom on the circle
      {0, 90, r + 6, r + 6},  // and the top outside it
      {0, -90, r, -r},        // hanging: the top on the circle
      {6, -90, r + 6, -r - 6},
  };
  for (const Case& c : cases) {
    const TBentLine line = BendLine(c.lineY, c.angle);
    EXPECT_NEAR((line.right.X - line.left.X) / kOne, 2 * c.radius, 1e-4) << c.lineY << c.angle;
    EXPECT_NEAR(line.right.Y, line.left.Y, 1);
    EXPECT_NEAR((line.left.Y - line.middle.Y) / kOne, c.rise, 1e-4) << c.lineY << c.angle;
    EXPECT_NEAR((line.middle.X - line.left.X) / kOne, c.radius, 1e-4);
    // On the circle about (0, 0): the ends level with its centre, the middle above (below) it.
    for (const TFixedPoint& p : {line.left, line.middle, line.right})
      EXPECT_NEAR(std::hypot(p.X / kOne, p.Y / kOne), c.radius, 1e-4) << c.lineY << c.angle;
    EXPECT_NEAR(line.left.X / kOne, -c.radius, 1e-4);
    EXPECT_NEAR(line.left.Y / kOne, 0, 1e-4);
    EXPECT_NEAR(line.middle.X / kOne, 0, 1e-4);
    EXPECT_NEAR(line.middle.Y / kOne, -c.rise, 1e-4);
  }
}

TEST(CurvedText, RigidGlyphsTurnAboutTheirPivotsOnTheCircle) {
  const double w = 30, h = 10, r = w / pi;
  for (double angle : {90.0, -90.0}) {
    // Three one-point glyphs of zero width at x = 0, W / 2 and W, each point at its pivot, and a
    // second contour of the last glyph 1 mm right of the pivot.
    const double pivotY = angle > 0 ? 7 : 3;
    TPolygon32 outline;
    TdtpGlyphPlacementList placements;
    for (double x : {0.0, w / 2, w}) {
      TdtpGlyphPlacement& glyph = placements.Add();
      glyph = {static_cast<int32_t>(x * kOne), static_cast<int32_t>(x * kOne),
               static_cast<int32_t>(outline.ContourCount()), x == w ? 2 : 1};
      outline.NewLine();
      outline.Add({static_cast<TFixed>(x * kOne), static_cast<TFixed>(pivotY * kOne)});
    }
    outline.NewLine();
    outline.Add({static_cast<TFixed>((w + 1) * kOne), static_cast<TFixed>(pivotY * kOne)});
    TdtpCurvedText::BendOutline(outline, placements, static_cast<TFixed>(w * kOne),
                                static_cast<TFixed>(h * kOne), angle, 1, false);
    const TFixedPoint left = outline.Contour(0)[0], middle = outline.Contour(1)[0],
                      right = outline.Contour(2)[0], beside = outline.Contour(3)[0];
    EXPECT_NEAR((right.X - left.X) / kOne, 2 * r, 1e-3) << angle;
    EXPECT_NEAR((left.Y - middle.Y) / kOne, angle > 0 ? r : -r, 1e-3) << angle;
    // Each pivot lands on (-R sin phi, -R cos phi): the ends level with the circle's centre at
    // (0, 0), the middle on its top (arch) or bottom (hanging).
    EXPECT_NEAR(left.X / kOne, -r, 1e-3) << angle;
    EXPECT_NEAR(left.Y / kOne, 0, 1e-3) << angle;
    EXPECT_NEAR(middle.X / kOne, 0, 1e-3) << angle;
    EXPECT_NEAR(middle.Y / kOne, angle > 0 ? -r : r, 1e-3) << angle;
    EXPECT_NEAR(right.X / kOne, r, 1e-3) << angle;
    // At the right end the text runs down the arch (up the hanging arc).
    EXPECT_NEAR((beside.X - right.X) / kOne, 0, 1e-3) << angle;
    EXPECT_NEAR((beside.Y - right.Y) / kOne, angle > 0 ? 1 : -1, 1e-3) << angle;
  }
}

TEST_F(PolygonTextTest, WithoutAutoOriginTheTextLiesOnTheCircleAboutTheOrigin) {
  // As the album model drives the bend: every point between the radii of the text's bottom and
  // top line (arch) or top and bottom line (hanging), with the circle's centre at (0, 0).
  auto curved = Make<TdtpCurvedText>("Round and round");
  curved->SetAutoOrigin(false);
  curved->SetTransformMethod(0);
  const double w = curved->TextWidth(), h = curved->TextHeight();
  for (float angle : {90.0f, -90.0f}) {
    curved->SetCurveAngle(angle);
    const double r = w / pi;
    double nearest = 1e300, farthest = 0;
    for (const TFixedPoint& p : curved->Outline().Points()) {
      const double d = std::hypot(p.X / kOne, p.Y / kOne);
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
    EXPECT_GE(nearest, r - 1e-4) << angle;
    EXPECT_LE(farthest, r + h + 1e-4) << angle;
    const TBox box = BoxOf(curved->Outline());
    if (angle > 0) {
      EXPECT_LT(box.Bottom, h);  // the ends reach down to about the centre's level
      EXPECT_LT(box.Top, -r);    // the middle rises above the circle's top
    } else {
      EXPECT_GT(box.Top, -h);
      EXPECT_GT(box.Bottom, r);
    }
  }
  curved->SetDocument(nullptr);
}

TEST(WavyText, WavesMoveEveryPointFromItsOriginalPlaceAndOnlyWhenActive) {
  TdtpWavyText text;
  TPolygon32 outline;
  outline.Add({static_cast<TFixed>(2.5 * kOne), static_cast<TFixed>(5 * kOne)});
  const TPolygon32 original = outline;
  struct Case {
    float length, amplitude;
  };
  for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{10, 0}}) {
    text.WaveX().SetWaveLength(c.length);
    text.WaveX().SetAmplitude(c.amplitude);
    text.WaveY().SetWaveLength(c.length);
    text.WaveY().SetAmplitude(c.amplitude);
    EXPECT_FALSE(text.WaveX().IsActive());
    TdtpWavyText::WaveOutline(outline, text.WaveX(), text.WaveY());
    EXPECT_EQ(outline, original);
  }
  // WaveX: y - sin(2 pi / 10 x 2.5) x 2 = y - 2; WaveY with shift 1: x - sin(2 pi / 20 x 6) x 1.
  text.WaveX().SetWaveLength(10);
  text.WaveX().SetAmplitude(2);
  text.WaveY().SetWaveLength(20);
  text.WaveY().SetWaveShift(1);
  text.WaveY().SetAmplitude(1);
  TdtpWavyText::WaveOutline(outline, text.WaveX(), text.WaveY());
  const TFixedPoint p = outline.Contour(0)[0];
  EXPECT_NEAR(p.Y / kOne, 3, 1e-4);
  EXPECT_NEAR(p.X / kOne, 2.5 - std::sin(2 * pi / 20 * 6), 1e-4);
}

TEST_F(PolygonTextTest, WaveChangesLayTheTextOutAgain) {
  auto wavy = Make<TdtpWavyText>("Waves");
  const double height = wavy->TextHeight();
  const size_t records = doc.undo.size();
  wavy->WaveX().SetWaveLength(8);
  wavy->WaveX().SetAmplitude(2);
  EXPECT_GT(wavy->TextHeight(), 0);
  EXPECT_NE(wavy->TextHeight(), height);
  EXPECT_FLOAT_EQ(wavy->DocHeight(), static_cast<float>(wavy->TextHeight()));
  EXPECT_EQ(doc.undo.size(), records);  // wave values record no undo
  wavy->SetDocument(nullptr);
}

std::unique_ptr<TdtpShape> Reload(TdtpShape& shape, pugi::xml_document& xml) {
  shape.SaveToXml(xml.append_child("Shape"));
  return TdtpShape::CreateFromXml(xml.document_element());
}

TEST(PolygonTextXml, KindsRoundTripTheirOwnValues) {
  InitShapeClasses();
  TdtpCurvedText curved;
  curved.SetCurveAngle(-33.5f);
  curved.SetTransformMethod(0);
  pugi::xml_document xml;
  auto curveCopy = Reload(curved, xml);
  auto* loadedCurve = dynamic_cast<TdtpCurvedText*>(curveCopy.get());
  ASSERT_NE(loadedCurve, nullptr);
  EXPECT_FLOAT_EQ(loadedCurve->CurveAngle(), -33.5f);
  EXPECT_EQ(loadedCurve->TransformMethod(), 0);
  EXPECT_TRUE(loadedCurve->SubdivideEdges());

  TdtpWavyText wavy;
  wavy.WaveX().SetWaveLength(12);
  wavy.WaveX().SetAmplitude(1.5f);
  wavy.WaveY().SetWaveShift(3);
  pugi::xml_document wavyXml;
  auto waveCopy = Reload(wavy, wavyXml);
  auto* loadedWave = dynamic_cast<TdtpWavyText*>(waveCopy.get());
  ASSERT_NE(loadedWave, nullptr);
  EXPECT_FLOAT_EQ(loadedWave->WaveX().WaveLength(), 12);
  EXPECT_FLOAT_EQ(loadedWave->WaveX().Amplitude(), 1.5f);
  EXPECT_FLOAT_EQ(loadedWave->WaveY().WaveShift(), 3);
  EXPECT_FLOAT_EQ(loadedWave->WaveY().WaveLength(), 0);

  // Missing values: the angle and the waves keep what they were.
  pugi::xml_document bare;
  pugi::xml_node node = bare.append_child("Shape");
  loadedCurve->LoadFromXml(node);
  EXPECT_FLOAT_EQ(loadedCurve->CurveAngle(), -33.5f);
  loadedWave->LoadFromXml(node);
  EXPECT_FLOAT_EQ(loadedWave->WaveX().WaveLength(), 12);
}

TEST(PolygonTextRegistry, KindsAreRegisteredByTheirNames) {
  InitShapeClasses();
  for (const char* name : {"TdtpSpeechBubble", "TdtpPolygonText", "TdtpCurvedText", "TdtpWavyText"})
    EXPECT_EQ(FindShapeClass(name).Create()->ClassName(), std::string(name));
}

}  // namespace
