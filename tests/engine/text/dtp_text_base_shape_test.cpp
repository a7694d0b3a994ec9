#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../text_test_support.h"
#include "engine/shapes/dtp_command.h"
#include "engine/storage/xml_values.h"

namespace {

using engine::TdtpTextBaseShape;
using enginetest::FakeShapeDocument;
using enginetest::GridText;

using SpanList = std::vector<std::pair<int, int>>;  // CharPos, CharCount

SpanList SpansOf(const TdtpTextBaseShape& shape) {
  SpanList spans;
  for (int i = 0; i < shape.GetSpanCount(); ++i)
    spans.emplace_back(shape.GetSpan(i)->CharPos, shape.GetSpan(i)->CharCount);
  return spans;
}

std::vector<std::string> SpanTexts(const TdtpTextBaseShape& shape) {
  std::vector<std::string> texts;
  for (int i = 0; i < shape.GetSpanCount(); ++i) texts.push_back(shape.GetSpan(i)->GetText());
  return texts;
}

// Expected spans for a text. Break characters belong to no span but still count in the positions,
// so the span after "ab\r\n" starts at 5.
struct LineBreakCase {
  const char* text;
  SpanList spans;
};

// CR LF is one break, while LF CR is two: in "ab\n\rcd" the empty line sits at 4, between them. A
// break at the very end closes its line without opening another, so "ab\ncd\n\n" gives one empty
// line at 7 and none at 8.
TEST(TextLayoutTest, LinesEndAtEveryKindOfBreakWithoutAnEmptyLastLine) {
  const std::vector<LineBreakCase> cases = {
      {"ab\r\n\r\ncd", {{1, 2}, {5, 0}, {7, 2}}},
      {"ab\r\n", {{1, 2}}},
      {"ab\rcd", {{1, 2}, {4, 2}}},
      {"ab\ncd\n\n", {{1, 2}, {4, 2}, {7, 0}}},
      {"ab\n\rcd", {{1, 2}, {4, 0}, {5, 2}}},
      {"", {}},
  };
  for (const LineBreakCase& c : cases) {
    GridText memo(true);
    memo.SetText(c.text);
    EXPECT_EQ(SpansOf(memo), c.spans) << c.text;
  }
}

TEST(TextLayoutTest, SingleLineTextIsOneSpanWhateverItHolds) {
  GridText text;
  text.SetText("ab\r\ncd");
  // Without the memo flag, CR and LF are ordinary characters: two letters, two break characters
  // and two letters make one span of 6.
  EXPECT_EQ(SpansOf(text), (SpanList{{1, 6}}));
}

struct WrapCase {
  const char* text;
  float width;
  std::vector<std::string> pieces;
};

// Blanks at a cut are dropped, the whole run of them in "a  \t b", while a hyphen is kept and
// opens the next piece: "self-" would fit in 6, yet the cut falls before the hyphen. A word wider
// than the box is cut where the width runs out, so 4.5 holds four letters. An empty line between
// two breaks survives wrapping.
TEST(TextLayoutTest, WordWrapCutsAtSpacesAndHyphensAndCutsLongWords) {
  const std::vector<WrapCase> cases = {
      {"one two three", 7.5f, {"one two", "three"}},
      {"abcdefghij", 4.5f, {"abcd", "efgh", "ij"}},
      {"self-help", 6, {"self", "-help"}},
      {"fits", 10, {"fits"}},
      {"a  \t b", 3, {"a", "b"}},
      {"one\r\n\r\ntwo three", 5.5f, {"one", "", "two", "three"}},
  };
  for (const WrapCase& c : cases) {
    GridText memo(true);
    memo.SetAutoSize(false);
    memo.SetDocBounds(0, 0, c.width, 50);
    memo.SetWordWrap(true);
    // The text comes last so that it is laid out with the width and the wrapping already in place.
    memo.SetText(c.text);
    EXPECT_EQ(SpanTexts(memo), c.pieces) << c.text;
  }
}

// The grid text measuring from prefix widths, as the bitmap text does.
class PrefixGridText : public GridText {
 public:
  PrefixGridText() : GridText(true) {}
  // Fills widths[i] with the width of the first i characters, so there is one entry more than
  // characters and the first is 0. The start position is ignored because a grid character is
  // equally wide wherever it stands. Returning true tells the layout to use these widths.
  bool GetPrefixExtents(int32_t, int32_t charCount, std::vector<float>& widths) override {
    widths.resize(static_cast<size_t>(charCount) + 1);
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = static_cast<float>(i);
    return true;
  }
};

// Both ways of measuring must give identical spans, not merely similar ones, since positions as
// well as texts are compared. GridText serves as the reference.
TEST(TextLayoutTest, WrappingFromPrefixWidthsCutsLikeMeasuringEveryPiece) {
  std::vector<std::string> texts = {"the quick brown fox jumps over the lazy dog",
                                    "a-b-c-d efgh-ijkl   mnop\tqrst",
                                    "supercalifragilistic word",
                                    "  leading and trailing   ",
                                    "x - y -- z",
                                    "\t\tab  -  cd"};
  // And lines of letters, spaces, hyphens and tabs in every mix.
  uint32_t seed = 1;
  for (int n = 0; n < 300; ++n) {
    std::string text;
    // Lengths run from 3 to 42 characters.
    for (int length = 3 + n % 40; length > 0; --length) {
      seed = seed * 1103515245u + 12345u;
      // Takes the upper bits because the low bits of such a generator repeat after a short cycle.
      // The letter a appears twice in the set, which makes words a little longer.
      text += "aab -\t"[(seed >> 16) % 6];
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts)
    for (float width = 0.5f; width < 16; width += 0.75f) {
      GridText measured(true);
      PrefixGridText prefixed;
      // The cast gives both list elements the same pointer type, without which the loop's list
      // could not be deduced.
      for (GridText* memo : {&measured, static_cast<GridText*>(&prefixed)}) {
        memo->SetAutoSize(false);
        memo->SetDocBounds(0, 0, width, 100);
        memo->SetWordWrap(true);
        memo->SetText(text);
      }
      EXPECT_EQ(SpansOf(prefixed), SpansOf(measured)) << text << " in " << width;
    }
}

// Where the top-left corner of the box must end up for an alignment after the text has grown.
struct AutoSizeCase {
  uint8_t alignment;
  uint8_t vertAlign;
  float left;
  float top;
};

// The aligned edge or centre stays put. Right-aligned text keeps its right edge at 10 + 3 = 13, so
// the left moves to 13 - 5 = 8. Centred text moves by half the growth, to 10 - 1 = 9 and 20 - 6 =
// 14. Bottom-aligned text keeps its bottom at 20 + 12 = 32, so the top goes to 32 - 24 = 8.
TEST(TextLayoutTest, AutoSizeGrowsAwayFromTheAlignedEdges) {
  // Three letters on one line at (10, 20) become five letters on two lines: 2 mm wider, one line
  // (12 mm) higher.
  const std::vector<AutoSizeCase> cases = {
      {TdtpTextBaseShape::taLeft, TdtpTextBaseShape::vaTop, 10, 20},
      {TdtpTextBaseShape::taRight, TdtpTextBaseShape::vaTop, 8, 20},
      {TdtpTextBaseShape::taCenter, TdtpTextBaseShape::vaCenter, 9, 14},
      {TdtpTextBaseShape::taLeft, TdtpTextBaseShape::vaBottom, 10, 8},
  };
  for (const AutoSizeCase& c : cases) {
    GridText memo(true);
    memo.SetText("abc");
    memo.SetAlignment(c.alignment);
    memo.SetVertAlign(c.vertAlign);
    memo.MoveTo(10, 20);
    memo.SetText("abcde\r\nx");
    EXPECT_FLOAT_EQ(memo.DocLeft(), c.left) << int(c.alignment);
    EXPECT_FLOAT_EQ(memo.DocTop(), c.top) << int(c.vertAlign);
    EXPECT_FLOAT_EQ(memo.DocWidth(), 5);
    EXPECT_FLOAT_EQ(memo.DocHeight(), 24);
  }
}

TEST(TextLayoutTest, SpansArePlacedByAlignmentInsideTheBox) {
  GridText memo(true);
  memo.SetAutoSize(false);
  memo.SetDocBounds(0, 0, 10, 40);
  memo.SetText("abcd\r\nab");
  memo.SetAlignment(TdtpTextBaseShape::taRight);
  memo.SetVertAlign(TdtpTextBaseShape::vaBottom);
  // Each line is aligned by its own width: 10 - 4 = 6 and 10 - 2 = 8. Vertically the lines move as
  // one block, 24 high, so the first starts at 40 - 24 = 16 and the second 12 lower.
  EXPECT_FLOAT_EQ(memo.GetSpan(0)->Left, 6);
  EXPECT_FLOAT_EQ(memo.GetSpan(1)->Left, 8);
  EXPECT_FLOAT_EQ(memo.GetSpan(0)->Top, 16);
  EXPECT_FLOAT_EQ(memo.GetSpan(1)->Top, 28);
}

TEST(TextLayoutTest, AnEmptyTextKeepsTheBoxOfALetterW) {
  GridText text;
  text.SetText("abc");
  // Clearing a text that was three wide shows that the box shrinks to the one letter and does not
  // keep its old width.
  text.SetText("");
  EXPECT_FLOAT_EQ(text.DocWidth(), 1);
  EXPECT_FLOAT_EQ(text.DocHeight(), 12);
}

TEST(TextLayoutTest, ResizingAnAutoSizedLineScalesItsFont) {
  GridText text;
  text.SetText("abc");
  // Doubling the height of the line from 12 to 24 doubles the font.
  text.SetDocSize(3, 24);
  EXPECT_FLOAT_EQ(text.GetFontHeight(), 24);
  EXPECT_FLOAT_EQ(text.DocHeight(), 24);

  // With auto-size off, the box is free of the font: it becomes 30 x 6 while the font stays at 24.
  text.SetAutoSize(false);
  text.SetDocSize(30, 6);
  EXPECT_FLOAT_EQ(text.GetFontHeight(), 24);
  EXPECT_FLOAT_EQ(text.DocWidth(), 30);
}

TEST(TextLayoutTest, ResizingAMemoRewrapsAndKeepsItsFont) {
  GridText memo(true);
  // The switch keeps the font at 12 while the box changes. The 13 characters fit in 20, but in 8
  // only "one two" with its 7 does, so the second line comes from wrapping anew.
  memo.SetScaleFontOnResize(false);
  memo.SetAutoSize(false);
  memo.SetWordWrap(true);
  memo.SetDocBounds(0, 0, 20, 20);
  memo.SetText("one two three");
  EXPECT_EQ(memo.GetSpanCount(), 1);
  memo.SetDocSize(8, 40);
  EXPECT_FLOAT_EQ(memo.GetFontHeight(), 12);
  EXPECT_EQ(SpanTexts(memo), (std::vector<std::string>{"one two", "three"}));
}

TEST(TextLayoutTest, FontSizeInPointsAndStyleBits) {
  GridText text;
  text.SetFontSizePt(72);
  // Font heights are in millimetres: 72 points are one inch, or 25.4 mm.
  EXPECT_NEAR(text.GetFontHeight(), 25.4f, 1e-4);
  EXPECT_NEAR(text.GetFontSizePt(), 72, 1e-4);
  text.SetBold(true);
  text.SetItalic(true);
  // Clearing bold must take away only its own bit and leave italic set.
  text.SetBold(false);
  EXPECT_FALSE(text.GetBold());
  EXPECT_TRUE(text.GetItalic());
  EXPECT_EQ(text.GetFontStyle(), engine::fsItalic);
}

// --- undo ---

struct UndoCase {
  const char* name;
  std::function<void(TdtpTextBaseShape&)> change;
  const char* oldValue;
};

TEST(TextUndoTest, EveryWriterRecordsItsOldValueAndPlaysItBack) {
  const std::vector<UndoCase> cases = {
      {"Text", [](auto& s) { s.SetText("new"); }, "Crème brûlée"},
      {"FontName", [](auto& s) { s.SetFontName("Other"); }, "Arial"},
      {"FontHeight", [](auto& s) { s.SetFontHeight(5); }, "12"},
      {"FontStyle", [](auto& s) { s.SetFontStyle(engine::fsBold); }, ""},
      {"FontColor", [](auto& s) { s.SetFontColor(0xFF); }, "0"},
      {"Alignment", [](auto& s) { s.SetAlignment(2); }, "0"},
      {"VertAlign", [](auto& s) { s.SetVertAlign(1); }, "0"},
      {"AutoSize", [](auto& s) { s.SetAutoSize(false); }, "True"},
      {"WordWrap", [](auto& s) { s.SetWordWrap(true); }, "False"},
      {"CharacterSpacing", [](auto& s) { s.SetCharacterSpacing(0.5f); }, "0"},
      {"WordSpacing", [](auto& s) { s.SetWordSpacing(0.5f); }, "0"},
      {"UseKerning", [](auto& s) { s.SetUseKerning(true); }, "False"},
  };
  for (const UndoCase& c : cases) {
    // Declared before the text so that it is destroyed after it, as the text stays attached to the
    // end of the loop body.
    FakeShapeDocument doc;
    GridText text;
    text.SetText("Crème brûlée");
    // Attached after the first SetText, so that call records nothing and the undo list starts out
    // empty.
    text.SetDocument(&doc);
    pugi::xml_document before;
    text.SaveToXml(before.append_child("Shape"));

    c.change(text);
    ASSERT_EQ(doc.undo.size(), 1u) << c.name;
    EXPECT_EQ(doc.undo[0].PropertyName, c.name);
    EXPECT_EQ(doc.undo[0].Value, c.oldValue) << c.name;
    // The same change once more meets an equal value, so the setter must leave without a second
    // record.
    c.change(text);
    EXPECT_EQ(doc.undo.size(), 1u) << "an unchanged value records nothing: " << c.name;

    engine::TdtpCommand command = doc.undo[0];
    // Puts the fake document in the state of a running undo, so that playing the command back is
    // not itself recorded as a new change.
    doc.undoOn = false;
    doc.undoing = true;
    ASSERT_TRUE(text.ApplyCommand(command));
    pugi::xml_document after;
    text.SaveToXml(after.append_child("Shape"));
    // Comparing the full XML proves more than the one property: the box and the spans that the
    // change laid out anew must also return to what they were.
    EXPECT_EQ(engine::SaveXmlToString(after), engine::SaveXmlToString(before)) << c.name;
  }
}

// --- XML ---

std::string SavedXml(TdtpTextBaseShape& shape) {
  pugi::xml_document xml;
  shape.SaveToXml(xml.append_child("Shape"));
  return engine::SaveXmlToString(xml);
}

// Reads the root element by the name SavedXml gives it, so the two helpers undo each other.
void LoadXml(TdtpTextBaseShape& shape, const std::string& text) {
  pugi::xml_document xml;
  engine::LoadXmlFromString(xml, text);
  shape.LoadFromXml(xml.child("Shape"));
}

TEST(TextXmlTest, SavedTextReadsBackWithItsLineBreaksAndSpansUnmeasured) {
  GridText memo(true);
  memo.SetFontName("Liberation Serif");
  memo.SetFontStyle(engine::fsBold | engine::fsStrikeOut);
  memo.SetFontColor(0x123456);
  memo.SetAlignment(TdtpTextBaseShape::taCenter);
  memo.SetCharacterSpacing(0.25f);
  memo.SetUseKerning(true);
  memo.SetText("ab\r\n\r\ncd");
  const std::string saved = SavedXml(memo);

  GridText copy(true);
  // The counter is reset after construction so that it counts only measuring done by the load.
  copy.measurements = 0;
  LoadXml(copy, saved);
  // A text stored with its spans must open without a font being measured, so its line breaks stay
  // as saved.
  EXPECT_EQ(copy.measurements, 0);
  EXPECT_EQ(copy.Text(), "ab\r\n\r\ncd");
  EXPECT_EQ(SpansOf(copy), SpansOf(memo));
  EXPECT_FLOAT_EQ(copy.GetSpan(2)->Width, 2);
  EXPECT_EQ(copy.GetFontName(), "Liberation Serif");
  EXPECT_EQ(copy.GetFontStyle(), engine::fsBold | engine::fsStrikeOut);
  EXPECT_EQ(copy.GetFontColor(), 0x123456u);
  EXPECT_EQ(copy.Alignment(), TdtpTextBaseShape::taCenter);
  EXPECT_FLOAT_EQ(copy.CharacterSpacing(), 0.25f);
  EXPECT_TRUE(copy.UseKerning());
  // Saving the copy again must give the same string, which also covers the properties not checked
  // one by one above.
  EXPECT_EQ(SavedXml(copy), saved);
}

// Without stored spans the load has to lay the text out itself: three characters at font height 5
// make a box of 3 x 5. Missing font elements fall back to Arial with no style bits.
TEST(TextXmlTest, ReaderDefaultsAndLayoutWithoutSpans) {
  GridText text;
  LoadXml(text,
          "<Shape><Text>abc</Text><FontHeight>5</FontHeight><AutoSize>True</AutoSize></Shape>");
  EXPECT_EQ(text.GetFontName(), "Arial");
  EXPECT_EQ(text.GetFontStyle(), 0);
  EXPECT_EQ(SpansOf(text), (SpanList{{1, 3}}));
  EXPECT_FLOAT_EQ(text.DocWidth(), 3);
  EXPECT_FLOAT_EQ(text.DocHeight(), 5);
}

TEST(TextXmlTest, DamagedSpansAndSizesAreMadeHarmless) {
  GridText text;
  LoadXml(text,
          "<Shape><Text>abc</Text><Span><CharPos>-4</CharPos><CharCount>99</CharCount></Span>"
          "<Span><CharPos>70</CharPos><CharCount>2</CharCount></Span></Shape>");
  // Spans are clamped to the text, so reading them cannot run past its end. Position -4 becomes 1
  // and the count 99 becomes 3. Position 70 becomes 4, one past the last character, which leaves
  // room for a count of 0.
  EXPECT_EQ(SpansOf(text), (SpanList{{1, 3}, {4, 0}}));
  LoadXml(text,
          "<Shape><Text>abc</Text><FontHeight>nan</FontHeight><Span><CharCount>3</CharCount>"
          "<Width>inf</Width><Height>nan</Height></Span></Shape>");
  // Values that are not finite are read as 0, so they cannot spread into later size calculations.
  // The span also has no position and must then start at the first character, as its text "abc"
  // shows.
  EXPECT_EQ(text.GetFontHeight(), 0);
  EXPECT_EQ(text.GetSpan(0)->Width, 0);
  EXPECT_EQ(text.GetSpan(0)->Height, 0);
  EXPECT_EQ(text.GetSpan(0)->GetText(), "abc");
  FakeShapeDocument doc;
  text.SetDocument(&doc);
  text.BuildCharPositions();
  // Three characters have four boundaries, counting the one behind the last. The positions must
  // come out complete even with a font height and a span width of 0.
  EXPECT_EQ(text.CharPositions().size(), 4u);
}

}  // namespace
