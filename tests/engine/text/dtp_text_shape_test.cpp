/*
 * Checks measuring, wrapping, painting and caret positions, from the bitmap text output up to
 * text, memo, polygon memo and place holder shapes. Text shapes measure through the shared
 * TBitmapText, whose font locator a fixture swaps and later restores. Polygon memos take their
 * font from the font manager of their document, so they have no widths until SetDocument has been
 * called. Where a layout depends on glyph widths, the tests compare two memos holding the same
 * text rather than fixed numbers.
 */
#include "engine/text/dtp_text_shape.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../font_test_support.h"
#include "../text_test_support.h"
#include "engine/engine_init.h"
#include "engine/fonts/bitmap_text.h"
#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/fontconfig_locator.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/text/dtp_memo_shape.h"
#include "engine/text/dtp_place_holder.h"
#include "engine/text/dtp_polygon_memo.h"
#include "engine/text/text_line_cutter.h"

namespace {

using namespace engine;
using enginetest::FakeShapeDocument;

// --- the bitmap text output ---

class BitmapTextTest : public ::testing::Test {
 protected:
  // Installs the test fonts in the shared output before a test measures anything and restores the
  // system lookup when the fixture goes.
  enginetest::BitmapTextFonts fonts;
  TBitmapText& output = TBitmapText::Shared();
  // A negative height is the em height in pixels, a positive one the height of the whole cell.
  TBitmapFont font{"Any", -40, 0};
};

TEST_F(BitmapTextTest, ExtentsAreTheSumOfWholePixelAdvances) {
  const TTextExtent w = output.TextExtent(font, u"W");
  const TTextExtent text = output.TextExtent(font, u"Wave");
  EXPECT_GT(w.Width, 20);
  // Exact equality holds because advances are rounded to whole pixels before they are added and
  // the pair is not kerned.
  EXPECT_EQ(output.TextExtent(font, u"WW").Width, 2 * w.Width);
  EXPECT_EQ(w.Height, text.Height);
  std::vector<int> prefix;
  output.PrefixWidths(font, u"Wave", prefix);
  // Four characters give five entries: entry i is the width of the first i characters, so the last
  // one equals the extent of the whole text.
  ASSERT_EQ(prefix.size(), 5u);
  EXPECT_EQ(prefix[1], w.Width);
  EXPECT_EQ(prefix[4], text.Width);
  // A cell height is larger than the em height of the same number.
  EXPECT_LT(output.TextExtent({"Any", 40, 0}, u"W").Width, w.Width);
  EXPECT_GT(output.TextExtent({"Any", -40, fsBold}, u"W").Width, 0);
}

TEST_F(BitmapTextTest, DrawingLeavesCoverageInsideTheMaskOnly) {
  TCoverageMask mask({0, 0, 30, 50});
  // At this size the text is wider than the 30 pixel mask, so the drawing has to be clipped at the
  // right edge.
  output.DrawText(mask, font, 2, 0, u"Wide");
  int covered = 0;
  for (uint8_t v : mask.Values) covered += v > 0;
  EXPECT_GT(covered, 50);
  TCoverageMask underlined({0, 0, 200, 60});
  // Two spaces have no ink, so the fully covered pixels counted below can only come from the
  // underline.
  output.DrawText(underlined, {"Any", -40, fsUnderline}, 0, 0, u"  ");
  int full = 0;
  for (uint8_t v : underlined.Values) full += v == 255;
  EXPECT_GT(full, 20);
}

TEST_F(BitmapTextTest, AHugeFontDrawsOnlyWhatTheMaskShows) {
  const TBitmapFont huge{"Any", -60000, 0};
  const int cell = output.TextExtent(huge, u"\u2588").Height;
  TCoverageMask mask({0, 0, 10, 10});
  // The full block glyph fills its cell. Starting 100 pixels to the left and half a cell above
  // puts the 10 by 10 mask well inside it, so each of the 100 values must be 255. A bitmap of the
  // whole glyph would be tens of thousands of pixels high.
  output.DrawText(mask, huge, -100, -cell / 2, u"\u2588");
  EXPECT_EQ(std::count(mask.Values.begin(), mask.Values.end(), 255), 100);
}

TEST(BitmapTextNoFontTest, AFontWithoutAFaceMeasuresNothingAndDrawsNothing) {
  // An output of its own, so the locator that finds nothing does not reach the shared one.
  TBitmapText output;
  output.SetLocator([](const std::string&, TFontStyles) { return std::nullopt; });
  EXPECT_EQ(output.TextExtent({"None", -20, 0}, u"abc").Width, 0);
  TCoverageMask mask({0, 0, 10, 10});
  output.DrawText(mask, {"None", -20, 0}, 0, 0, u"abc");
  EXPECT_EQ(std::count(mask.Values.begin(), mask.Values.end(), 0), 100);
}

// --- the text shape ---

class TextShapeTest : public ::testing::Test {
 protected:
  enginetest::BitmapTextFonts fonts;
};

// Opens the fitting up for tests.
class FittingText : public TdtpTextShape {
 public:
  using TdtpTextShape::FitFontToSpan;
};

TEST_F(TextShapeTest, MeasuresAt300DotsPerInch) {
  TdtpTextShape text;
  text.SetFontHeight(10);
  text.SetText("WW");
  // A height of 10 mm at 300 dots per inch is 10 * 300 / 25.4 = 118.11, rounded to an em height of
  // 118 pixels. Dividing the pixel extent by kMeasureDpm leads back to document units.
  const TTextExtent px = TBitmapText::Shared().TextExtent({"", -118, 0}, u"WW");
  EXPECT_NEAR(text.DocWidth(), px.Width / TdtpTextShape::kMeasureDpm, 1e-4);
  EXPECT_NEAR(text.DocHeight(), px.Height / TdtpTextShape::kMeasureDpm, 1e-4);
}

TEST_F(TextShapeTest, PaintsTheSpansInTheFontColourOverWhatIsThere) {
  TdtpTextShape text;
  text.SetFontHeight(8);
  // Font colours keep red in the low byte, whereas bitmap pixels are ARGB, so this red appears as
  // 0xFFFF0000 on the page.
  text.SetFontColor(0x0000FF);  // red
  text.SetText("Hi");
  platform::TBitmap32 page;
  const int width = static_cast<int>(text.DocWidth() * 4) + 20;
  page.SetSize(width, 60);
  page.Clear(platform::clWhite32);
  TdtpPaintInfo info;
  info.Scale = 4;
  // The painted area starts 2 units before the text. At scale 4 that leaves a margin of 8 pixels,
  // which keeps the corner pixel checked below white.
  text.PaintTo(page, {-2, -2, width / 4.0f - 2, 13}, false, info);
  int red = 0;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const platform::TColor32 c = page.Pixel(x, y);
      if (c == 0xFFFF0000u) ++red;
      // Blending red over white lowers green and blue but leaves alpha and red at FF, so a
      // smoothed edge pixel such as 0xFFFF8080 passes.
      EXPECT_EQ(c & 0xFFFF0000u, 0xFFFF0000u) << "only white turned red at " << x << "," << y;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(page.Pixel(0, 0), platform::clWhite32);
}

TEST_F(TextShapeTest, FittingStopsAtOnePixelAndAlignsTheText) {
  FittingText text;
  text.SetText("Wide text");
  TdtpTextSpan span(&text);
  // CharPos counts from 1, so 1 and 9 cover the whole of "Wide text".
  span.CharPos = 1;
  span.CharCount = 9;
  span.Width = 0.01f;
  span.Height = 0.01f;
  TBitmapFont font{"Any", 30, 0};
  // At scale 10 the span is a tenth of a pixel wide, so no size fits. The fit has to stop at an em
  // height of 1 instead of going on to 0.
  text.FitFontToSpan(font, span, 10);
  EXPECT_EQ(font.Height, -1);

  text.SetAlignment(TdtpTextBaseShape::taRight);
  span.Width = 40;
  span.Height = 10;
  font.Height = 20;
  // The span is now 400 by 100 pixels, so the font grows past the 20 it came in with. The offset
  // moves right-aligned text inside the span and therefore stays below its width of 40.
  const float offset = text.FitFontToSpan(font, span, 10);
  EXPECT_LT(font.Height, -20);
  EXPECT_GE(offset, 0);
  EXPECT_LT(offset, 40);
}

TEST(TextShapeNoFontTest, FittingATextThatMeasuresNothingEnds) {
  // Changes the shared output without a fixture, so the last line of the test has to restore it or
  // later tests would measure nothing.
  TBitmapText::Shared().SetLocator([](const std::string&, TFontStyles) { return std::nullopt; });
  FittingText text;
  text.SetText("abc");
  TdtpTextSpan span(&text);
  span.CharPos = 1;
  span.CharCount = 3;
  span.Width = 10;
  span.Height = 5;
  TBitmapFont font{"None", 12, 0};
  // The measured width is zero and gives the fit nothing to scale by. It has to return, with no
  // offset, rather than keep searching.
  EXPECT_EQ(text.FitFontToSpan(font, span, 4), 0);
  TBitmapText::Shared().SetLocator(LocateSystemFont);
}

TEST_F(TextShapeTest, CaretPositionsFollowTheCharacters) {
  enginetest::EditDocument doc;
  TdtpTextShape text;
  text.SetText("abc");
  text.SetDocument(&doc);
  doc.BeginShapeEdit(text);
  const auto& positions = text.CharPositions();
  // Three characters have four caret places, one before each and one after the last.
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_FLOAT_EQ(positions[0].X, 0);
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_GT(positions[i].X, positions[i - 1].X);
  EXPECT_NEAR(positions[3].X, text.DocWidth(), 0.3f);
  // The span index for each caret place: the text is a single line, so they are all 0.
  EXPECT_EQ(text.CharSpans(), (std::vector<int32_t>{0, 0, 0, 0}));
}

// --- memo shapes ---

TEST(MemoShapeTest, LinesAreTheTextSplitAndJoinedWithOneUndoEntry) {
  FakeShapeDocument doc;
  TdtpMemoShape memo;
  memo.SetDocument(&doc);
  memo.SetLines({"one", "two", "three"});
  EXPECT_EQ(memo.Text(), "one\r\ntwo\r\nthree");
  // Setting three lines counts as one change of the text, not as one per line.
  EXPECT_EQ(doc.undo.size(), 1u);
  EXPECT_EQ(memo.GetSpanCount(), 3);
  // A lone CR, a lone LF and a CR LF pair each end a line, and the break at the end adds no empty
  // fourth line.
  memo.SetText("a\rb\nc\r\n");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(TdtpMemoShape::JoinLines({}), "");
  EXPECT_FALSE(memo.ScaleFontOnResize());
}

TEST(MemoShapeTest, LoadingRefillsTheLines) {
  TdtpMemoShape memo;
  memo.SetText("x\r\ny");
  pugi::xml_document xml;
  memo.SaveToXml(xml.append_child("Shape"));
  TdtpMemoShape copy;
  // Lines are derived from the text, so a loaded memo has to split it again to answer with two.
  copy.LoadFromXml(xml.child("Shape"));
  EXPECT_EQ(copy.Lines(), (std::vector<std::string>{"x", "y"}));
}

// A document that can supply fonts. Tests declare it before their memos, so a memo is destroyed
// while the font manager it took its font from still exists.
class FontDocument : public FakeShapeDocument {
 public:
  TdtpFontManager* FontManager() override { return &fonts; }
  TdtpFontManager fonts{enginetest::TestGlyphEngine()};
};

TEST(PolygonMemoTest, OutsideADocumentItHasNoFontAndPaintsNothing) {
  TdtpPolygonMemo memo;
  memo.SetFontName("DejaVu Sans");
  memo.SetText("abc");
  EXPECT_FALSE(memo.HasFont());
  EXPECT_FLOAT_EQ(memo.GetLineHeight(), 0);
  // The text is still split into a span, but without a font the span has no width.
  EXPECT_FLOAT_EQ(memo.GetSpan(0)->Width, 0);
  platform::TBitmap32 page;
  page.SetSize(10, 10);
  page.Clear(platform::clWhite32);
  memo.PaintTo(page, {0, 0, 10, 10}, false, {});
  EXPECT_EQ(std::count(page.Bits(), page.Bits() + 100, platform::clWhite32), 100);
}

TEST(PolygonMemoTest, InADocumentItTakesItsFontAndLaysTheTextOut) {
  FontDocument doc;
  TdtpPolygonMemo memo;
  memo.SetFontName("DejaVu Sans");
  memo.SetFontHeight(10);
  memo.SetText("ab\r\nabab");
  // Attached after font name, size and text are set: this call has to fetch the font and lay out
  // the text already there.
  memo.SetDocument(&doc);
  ASSERT_TRUE(memo.HasFont());
  EXPECT_EQ(doc.fonts.Fonts().size(), 1u);
  EXPECT_FLOAT_EQ(memo.GetLineHeight(), 11.64f);
  EXPECT_FLOAT_EQ(memo.DocHeight(), 2 * 11.64f);
  // The shape is as wide as its widest line, which is the second.
  EXPECT_NEAR(memo.DocWidth(), memo.GetSpan(1)->Width, 1e-5);
  // Outline widths are trimmed to the ink and do not add up exactly, so "abab" is compared with
  // one and a half times "ab", not twice.
  EXPECT_GT(memo.GetSpan(1)->Width, memo.GetSpan(0)->Width * 1.5f);

  platform::TBitmap32 page;
  page.SetSize(100, 60);
  page.Clear(platform::clWhite32);
  TdtpPaintInfo info;
  info.Scale = 2;
  memo.PaintTo(page, {0, 0, 50, 30}, false, info);
  EXPECT_LT(std::count(page.Bits(), page.Bits() + 6000, platform::clWhite32), 6000);

  // No edit is running, so the caret positions have to be built by hand.
  memo.BuildCharPositions();
  EXPECT_FLOAT_EQ(memo.CharPositions()[0].X, 0);
  EXPECT_GT(memo.CharPositions()[2].X, 0);
  // Index 5 lies before the second "b": "ab" takes 0 and 1, the break 2 and 3, and the second line
  // starts at 4. Its Y is therefore one line height.
  EXPECT_FLOAT_EQ(memo.CharPositions()[5].Y, 11.64f);
}

TEST(PolygonMemoTest, AnotherFontNameTakesAnotherFontFromTheManager) {
  FontDocument doc;
  TdtpPolygonMemo memo;
  memo.SetFontName("DejaVu Sans");
  memo.SetText("abc");
  memo.SetDocument(&doc);
  const float dejaVuWidth = memo.DocWidth();
  memo.SetFontName("Liberation Serif");
  ASSERT_NE(memo.Font(), nullptr);
  EXPECT_EQ(memo.Font()->Name(), "Liberation Serif");
  // Still one font: the one for the old name leaves the manager when the memo changes over.
  EXPECT_EQ(doc.fonts.Fonts().size(), 1u);
  EXPECT_NE(memo.DocWidth(), dejaVuWidth);
}

// Wraps as the plain memo does, measuring each piece it tries on its own.
class PieceByPieceMemo : public TdtpPolygonMemo {
 public:
  // Names the text base class, which passes over the polygon memo's own MeasurePieces and gives a
  // slower but simple reference to compare with.
  void MeasurePieces(TTextLineCutter& cutter, int32_t lineStart, int32_t lineEnd) override {
    TdtpTextBaseShape::MeasurePieces(cutter, lineStart, lineEnd);
  }
};

// Counts what the layout measures piece by piece.
class CountingMemo : public TdtpPolygonMemo {
 public:
  void GetTextExtent(int32_t charPos, int32_t charCount, float& width, float& height) override {
    ++Measured;
    TdtpPolygonMemo::GetTextExtent(charPos, charCount, width, height);
  }
  int Measured = 0;
};

// Brings a memo into a wrapping state. Auto size goes off before the bounds are set so that the
// given width remains the wrap width, and the text comes last, when font, size, spacing and
// document are in place.
void SetUpWrappedMemo(TdtpPolygonMemo& memo, IShapeDocument& doc, const std::string& font,
                      float width, float spacing, const std::string& text) {
  memo.SetAutoSize(false);
  memo.SetWordWrap(true);
  memo.SetFontName(font);
  memo.SetFontHeight(4);
  memo.SetCharacterSpacing(spacing);
  memo.SetDocBounds(0, 0, width, 100);
  memo.SetDocument(&doc);
  memo.SetText(text);
}

// Returns where each line starts and how many characters it has, leaving out widths, so that two
// layouts can be compared by their cuts alone.
std::vector<std::pair<int32_t, int32_t>> SpanPieces(const TdtpTextBaseShape& shape) {
  std::vector<std::pair<int32_t, int32_t>> pieces;
  for (int i = 0; i < shape.GetSpanCount(); ++i)
    pieces.emplace_back(shape.GetSpan(i)->CharPos, shape.GetSpan(i)->CharCount);
  return pieces;
}

TEST(PolygonMemoTest, WrapsAsMeasuringEveryPieceWould) {
  struct Case {
    const char* font;
    float width;
    float spacing;  // a negative spacing past the advances makes the widths shrink
    std::string text;
  };
  const std::string prose = "The quick brown fox jumps over the lazy dog; fjords, jiffy jokes.";
  const std::string words = "affluent-jiffy   staff,  jf fj -- f-j " + prose;
  // Besides plain prose the cases have boxes narrower than one "W", where words must be cut
  // inside, a run of 300 letters without a break, long runs of "f" and "j", and spacings of either
  // sign.
  const std::vector<Case> cases = {
      {"DejaVu Sans", 80, 0, prose + "\r\n" + prose + prose},
      {"DejaVu Sans", 12, 0, words},
      {"DejaVu Sans", 5, 0, words},
      {"DejaVu Sans", 2, 0, "WWW iii WWW"},
      {"Liberation Serif", 20, 0, words + words},
      {"Liberation Serif", 7, 0.05f, words},
      {"Liberation Serif", 30, 0.2f,
       "fffffffffffffffffffffffffffffffffffjjjjjjjjjjjjjjjjjjjjjj " + words},
      {"Nimbus Sans", 8, -0.3f, "WWWW iii WWWWWW ii MMMMM " + words + words},
      {"Nimbus Sans", 9, 0, std::string(300, 'x') + " " + words},
      // Pairs of UTF-16 units, which a cut may part.
      {"DejaVu Sans", 3, 0, "\xC3\xA9t\xC3\xA9 \xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E x"},
  };
  for (const Case& c : cases) {
    FontDocument doc;
    TdtpPolygonMemo memo;
    PieceByPieceMemo reference;
    SetUpWrappedMemo(memo, doc, c.font, c.width, c.spacing, c.text);
    SetUpWrappedMemo(reference, doc, c.font, c.width, c.spacing, c.text);
    // Guards against an empty comparison: two memos that did not wrap would agree whatever the
    // cutter did.
    ASSERT_GT(reference.GetSpanCount(), 1) << c.font << " " << c.width;
    EXPECT_EQ(SpanPieces(memo), SpanPieces(reference)) << c.font << " " << c.width;
  }
}

TEST(PolygonMemoTest, WrappingMeasuresOnlyTheLaidOutLines) {
  FontDocument doc;
  CountingMemo memo;
  std::string text;
  while (text.size() < 2000) text += "a long paragraph typed into a narrow speech bubble ";
  SetUpWrappedMemo(memo, doc, "DejaVu Sans", 5, 0, text);
  // Setting the memo up has already laid it out several times, so the count starts again to cover
  // just the one Relayout below.
  memo.Measured = 0;
  memo.Relayout();
  ASSERT_GT(memo.GetSpanCount(), 200);
  // One measure per line, not one per piece tried.
  EXPECT_LE(memo.Measured, memo.GetSpanCount() + 1);
}

// Joins the editing document with a font manager, since a polygon memo needs both to be edited
// with real glyph widths.
class FontEditDocument : public enginetest::EditDocument {
 public:
  TdtpFontManager* FontManager() override { return &fonts; }
  TdtpFontManager fonts{enginetest::TestGlyphEngine()};
};

// Counts the spans whose caret positions are measured.
class CaretCountingMemo : public TdtpPolygonMemo {
 public:
  void UpdateCharPositions(TdtpTextSpan& span, float scale) override {
    ++Measured;
    TdtpPolygonMemo::UpdateCharPositions(span, scale);
  }
  int Measured = 0;
};

struct SpanPlace {
  int32_t charPos, charCount;
  float left, top, width, height;
  // Compares the floats exactly, so widths kept from an earlier key must equal newly measured ones
  // to the last bit.
  bool operator==(const SpanPlace&) const = default;
};

std::vector<SpanPlace> SpanPlaces(const TdtpTextBaseShape& shape) {
  std::vector<SpanPlace> places;
  for (int i = 0; i < shape.GetSpanCount(); ++i) {
    const TdtpTextSpan& span = *shape.GetSpan(i);
    places.push_back({span.CharPos, span.CharCount, span.Left, span.Top, span.Width, span.Height});
  }
  return places;
}

std::vector<float> CaretXs(const TdtpTextBaseShape& shape) {
  std::vector<float> xs;
  for (const platform::TFloatPoint& p : shape.CharPositions()) xs.push_back(p.X);
  return xs;
}

// What the memo keeps measured from one key to the next lays the text out as a memo given the
// same text at once.
TEST(PolygonMemoTest, TypingLaysTheTextOutAsAFreshLayoutOfTheSameText) {
  struct Step {
    const char* name;
    std::function<void(TdtpPolygonMemo&)> keys;
  };
  // The returned function holds its own copy of the keys, because it runs long after this call has
  // ended.
  auto press = [](std::vector<uint16_t> keys) {
    return [keys](TdtpPolygonMemo& memo) {
      for (uint16_t key : keys) memo.KeyDown(key, 0);
    };
  };
  // Copies the text for the same reason: the string bound to the reference is a temporary that is
  // gone when the step runs.
  auto type = [](const std::u32string& text) {
    return [text](TdtpPolygonMemo& memo) {
      for (char32_t c : text) memo.KeyPress(c);
    };
  };
  // The steps run in this order on one memo, each starting from the text and caret the last one
  // left. Taking the break back, for instance, first moves left over the four characters of "été "
  // typed after it. Moving or dropping a step changes what the later ones edit.
  const std::vector<Step> steps = {
      {"typed at the end", type(U"x jiffy")},
      {"typed at the start",
       [](TdtpPolygonMemo& memo) {
         memo.KeyDown(vkHome, ssCtrl);
         memo.KeyPress(U'W');
       }},
      {"typed in the middle",
       [](TdtpPolygonMemo& memo) {
         // The step before left the caret at 1, after the "W", so nine moves bring it to 10,
         // inside the first paragraph.
         for (int i = 0; i < 9; ++i) memo.KeyDown(vkRight, 0);
         memo.KeyPress(U'f');
       }},
      {"a line break typed", press({vkReturn})},
      {"typed after the break", type(U"été ")},
      {"the break taken back", press({vkLeft, vkLeft, vkLeft, vkLeft, vkBack, vkBack})},
      {"deleted in the middle", press({vkDelete, vkDelete})},
      {"deleted at the start",
       [](TdtpPolygonMemo& memo) {
         memo.KeyDown(vkHome, ssCtrl);
         memo.KeyDown(vkDelete, 0);
       }},
      {"deleted at the end",
       [](TdtpPolygonMemo& memo) {
         memo.KeyDown(vkEnd, ssCtrl);
         memo.KeyDown(vkBack, 0);
       }},
      {"another font", [](TdtpPolygonMemo& memo) { memo.SetFontName("Liberation Serif"); }},
      {"typed in the other font", type(U"WAVY-jiffy")},
      {"a larger size", [](TdtpPolygonMemo& memo) { memo.SetFontHeight(5); }},
      {"typed at the larger size", type(U" fj")},
  };
  FontEditDocument doc;
  TdtpPolygonMemo memo;
  SetUpWrappedMemo(memo, doc, "DejaVu Sans", 12, 0,
                   "affluent-jiffy staff\r\nThe quick brown fox jumps over the lazy dog");
  doc.BeginShapeEdit(memo);
  // Drops the selection made when the edit began. Otherwise the first typed character would
  // replace the whole text and leave nothing to wrap.
  memo.KeyDown(vkEnd, ssCtrl);
  for (const Step& step : steps) {
    step.keys(memo);
    TdtpPolygonMemo fresh;
    SetUpWrappedMemo(fresh, doc, memo.GetFontName(), 12, 0, memo.Text());
    // The setup fixes the size at 4, but a later step raises the edited memo to 5, so the fresh
    // one has to follow.
    fresh.SetFontHeight(memo.GetFontHeight());
    // The fresh memo is not being edited, so it has no caret positions until they are built here.
    fresh.BuildCharPositions();
    ASSERT_GT(memo.GetSpanCount(), 3) << step.name;
    EXPECT_EQ(SpanPlaces(memo), SpanPlaces(fresh)) << step.name;
    EXPECT_EQ(CaretXs(memo), CaretXs(fresh)) << step.name;
  }
}

TEST(PolygonMemoTest, AKeyMeasuresTheCaretPositionsOnce) {
  FontEditDocument doc;
  CaretCountingMemo memo;
  SetUpWrappedMemo(memo, doc, "DejaVu Sans", 12, 0, "The quick brown fox jumps over the lazy dog");
  doc.BeginShapeEdit(memo);
  memo.KeyDown(vkEnd, ssCtrl);
  // Beginning the edit and moving the caret may measure too, so counting starts just before the
  // key.
  memo.Measured = 0;
  memo.KeyPress(U'x');
  ASSERT_GT(memo.GetSpanCount(), 3);
  // One call per line of the new layout. A second pass for the same key would double the count.
  EXPECT_EQ(memo.Measured, memo.GetSpanCount());
}

// --- place holder ---

TEST(PlaceHolderTest, ANewPlaceHolderIsAFramedCaptionOf40By30) {
  TdtpPlaceHolder holder;
  EXPECT_FLOAT_EQ(holder.DocWidth(), 40);
  EXPECT_FLOAT_EQ(holder.DocHeight(), 30);
  EXPECT_TRUE(holder.Grouped());
  // The frame is child 0 and the caption child 1; the resize test relies on this order as well.
  ASSERT_EQ(holder.GetShapeCount(), 2);
  auto* frame = dynamic_cast<TdtpRectangleShape*>(holder.GetShapes(0));
  auto* caption = dynamic_cast<TdtpMemoShape*>(holder.GetShapes(1));
  ASSERT_TRUE(frame && caption);
  EXPECT_EQ(frame->FillColor(), 0xFFFFFFu);
  EXPECT_EQ(frame->OutlineColor(), 0u);
  EXPECT_EQ(caption->Text(), "Place image here");
  EXPECT_FALSE(caption->AllowEdit());
  EXPECT_FALSE(caption->AutoSize());
  EXPECT_EQ(caption->Alignment(), TdtpTextBaseShape::taCenter);
  EXPECT_NEAR(caption->GetFontSizePt(), 12, 1e-4);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(holder.GetShapes(i)->Fixed());
    EXPECT_FALSE(holder.GetShapes(i)->AllowSelect());
    EXPECT_EQ(holder.GetShapes(i)->Anchors(), TdtpPlaceHolder::kAnchors);
  }
}

// One holder size with the places expected of its children, measured from the holder's own corner.
// That is why the frame starts at 0 although the holder stands at 5, 5.
struct HolderSize {
  float width, height;
  platform::TFloatRect frame, caption;  // left, top, right, bottom
};

// Doubling the holder from 40 by 30 to 80 by 60 doubles the caption from 36 by 26 to 72 by 52, but
// its corner stays at 2, 2. It therefore ends at 74, 54, and the gap at the right and bottom grows
// from 2 to 6.
TEST(PlaceHolderTest, ChildrenScaleAndKeepTheirPlaceWhenResized) {
  const std::vector<HolderSize> cases = {
      {40, 30, {0, 0, 40, 30}, {2, 2, 38, 28}},
      {80, 60, {0, 0, 80, 60}, {2, 2, 74, 54}},
  };
  for (const HolderSize& c : cases) {
    TdtpPlaceHolder holder;
    holder.SetDocBounds(5, 5, c.width, c.height);
    for (int i = 0; i < 2; ++i) {
      const TdtpShape& child = *holder.GetShapes(i);
      const platform::TFloatRect want = i == 0 ? c.frame : c.caption;
      EXPECT_FLOAT_EQ(child.DocLeft(), want.Left) << c.width;
      EXPECT_FLOAT_EQ(child.DocTop(), want.Top) << c.width;
      EXPECT_FLOAT_EQ(child.DocWidth(), want.Width()) << c.width;
      EXPECT_FLOAT_EQ(child.DocHeight(), want.Height()) << c.width;
    }
  }
}

TEST(PlaceHolderTest, LoadingReusesBothChildren) {
  // Registers the shape classes, which CreateFromXml needs to turn a class name into an object.
  InitEngine();
  TdtpPlaceHolder holder;
  pugi::xml_document xml;
  holder.SaveToXml(xml.append_child("Shape"));
  std::unique_ptr<TdtpShape> copy = TdtpShape::CreateFromXml(xml.child("Shape"));
  ASSERT_NE(dynamic_cast<TdtpPlaceHolder*>(copy.get()), nullptr);
  // A new holder already has two children, so loading must fill those. Adding the saved ones would
  // give four.
  EXPECT_EQ(copy->GetShapeCount(), 2);
  EXPECT_EQ(FindShapeClass("TdtpPolygonMemo").ClassName, "TdtpPolygonMemo");
  EXPECT_EQ(FindShapeClass("TdtpTextShape").ClassName, "TdtpTextShape");
  EXPECT_EQ(FindShapeClass("TdtpMemoShape").ClassName, "TdtpMemoShape");
}

TEST(PlaceHolderTest, ATextShowsItsPlaceHolderWhileItIsEmpty) {
  enginetest::BitmapTextFonts fonts;
  TdtpTextShape text;
  text.SetText("x");
  text.AddPlaceHolder();
  ASSERT_NE(dynamic_cast<TdtpPlaceHolder*>(text.GetShapes(0)), nullptr);
  EXPECT_TRUE(text.GetShapes(0)->Fixed());
  // Setting the text is enough to switch the place holder: empty text shows it and any other hides
  // it.
  text.SetText("");
  EXPECT_TRUE(text.GetShapes(0)->Visible());
  text.SetText("y");
  EXPECT_FALSE(text.GetShapes(0)->Visible());

  // A rectangle is not a place holder, so hiding place holders must leave an ordinary child
  // visible.
  TdtpShape plain;
  plain.AddShape(std::make_unique<TdtpRectangleShape>());
  plain.SetPlaceHolderVisible(false);
  EXPECT_TRUE(plain.GetShapes(0)->Visible());
}

}  // namespace
