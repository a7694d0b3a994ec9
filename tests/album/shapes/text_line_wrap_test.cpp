// The old style's line breaking: at line breaks, after blanks that fit, inside longer words.
#include "album/shapes/text_line_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace album {
namespace {

using TLines = std::vector<std::u16string>;

// Every unit 10 pixels wide.
void TenPixelsEach(std::u16string_view text, std::vector<int>& widths) {
  // One entry more than there are units: widths[k] is the width of the first k units, so "aaa"
  // gives 0, 10, 20, 30.
  widths.resize(text.size() + 1);
  for (size_t k = 0; k <= text.size(); ++k) widths[k] = static_cast<int>(10 * k);
}

TEST(TextLineWrap, BreaksAfterBlanksThatFitInsideLongWordsAndAtLineBreaks) {
  struct TCase {
    const char* Name;
    std::u16string Text;
    int Width;
    TLines Lines;
  };
  // At 60 the seventh unit of "aaa bbb" no longer fits, so the line breaks at the blank, which is
  // dropped. A line break directly after text that fits stays on its line, as in "aa\r\n"; after a
  // blank that overflows it is swallowed with the blank. At width 5 a unit of 10 still gets a line
  // of its own, so the wrapping moves on.
  const TCase cases[] = {
      {"fits exactly", u"aaa bbb", 70, {u"aaa bbb"}},
      {"breaks at the blank", u"aaa bbb", 60, {u"aaa", u"bbb"}},
      {"swallows a run of blanks", u"aaa   bbb", 50, {u"aaa", u"bbb"}},
      {"a long word breaks at a character", u"aaaaaaa", 30, {u"aaa", u"aaa", u"a"}},
      {"a long word after a short one", u"a bbbbbb", 30, {u"a", u"bbb", u"bbb"}},
      {"at least one character a line", u"ab", 5, {u"a", u"b"}},
      {"keeps the line break", u"aa\r\nbb", 100, {u"aa\r\n", u"bb"}},
      {"wraps inside a paragraph", u"aaa bbb\r\ncc", 50, {u"aaa", u"bbb\r\n", u"cc"}},
      {"blanks before a break go with it", u"aaa \r\nb", 30, {u"aaa", u"b"}},
      {"empty paragraphs", u"\r\n\r\nx", 10, {u"\r\n", u"\r\n", u"x"}},
      {"empty lines at no width", u"\r\nx", 0, {u"\r\n", u"x"}},
      {"nothing", u"", 50, {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TTextLineWrap::WrapTextLines(TenPixelsEach, c.Text, c.Width), c.Lines) << c.Name;
}

// Nine lines come from two measuring calls, one per paragraph; breaks inside a paragraph use the
// widths already measured.
TEST(TextLineWrap, MeasuresEachParagraphOnce) {
  int measured = 0;
  auto counting = [&](std::u16string_view text, std::vector<int>& widths) {
    ++measured;
    TenPixelsEach(text, widths);
  };
  const TLines lines = TTextLineWrap::WrapTextLines(counting, u"aa bb cc dd ee ff\r\ngg hh ii", 20);
  EXPECT_EQ(lines, (TLines{u"aa", u"bb", u"cc", u"dd", u"ee", u"ff\r\n", u"gg", u"hh", u"ii"}));
  EXPECT_EQ(measured, 2);
}

TEST(TextLineWrap, SplitsBetweenCrLfPairsAndDropsAnEmptyLastPiece) {
  struct TCase {
    std::u16string Text;
    TLines Lines;
  };
  // Unlike the wrapped lines, these pieces lose their line break. A final break adds no empty
  // piece, while an empty one between two breaks is kept.
  const TCase cases[] = {
      {u"a\r\nb", {u"a", u"b"}},          {u"a\r\n", {u"a"}}, {u"\r\n", {u""}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}}, {u"", {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TTextLineWrap::SplitTextLines(c.Text), c.Lines)
        << std::string(c.Text.begin(), c.Text.end());
}

}  // namespace
}  // namespace album
