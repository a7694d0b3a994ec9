/*
 * Checks the conversions between the values in memory and their text in a definition, mostly in
 * pairs: one function writes the form, its partner reads it back. Reading is wider than writing,
 * as flags and numbers are accepted in several forms but written in one. Unreadable text either
 * throws or gives a fallback, depending on the function called.
 */
#include "persist/definition_text.h"

#include <gtest/gtest.h>

#include "persist/persist_error.h"
#include "platform/number_text.h"

namespace persist::definition_text {
namespace {

TEST(DefinitionText, FlagsAcceptEveryStoredForm) {
  struct TCase {
    const char* Text;
    bool Readable;
    bool Value;
  } const cases[] = {{"-1", true, true},     {"0", true, false},   {"True", true, true},
                     {"false", true, false}, {"2", true, true},    {"0,0", true, false},
                     {"", false, false},     {"yes", false, false}};
  for (const TCase& c : cases) {
    // Starts as the opposite of the expected value, so a parser that reports success without
    // storing a result fails.
    bool value = !c.Value;
    EXPECT_EQ(TryParseFlag(c.Text, value), c.Readable) << c.Text;
    if (c.Readable) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
  EXPECT_EQ(FlagText(true), "-1");
  EXPECT_EQ(FlagText(false), "0");
  EXPECT_THROW(ParseFlag("yes"), platform::EConvertError);
  EXPECT_TRUE(FlagOr("junk", true));
}

TEST(DefinitionText, SinglesAreWidenedToFifteenDigitsAndReadWithEitherSeparator) {
  // 0.7 has no exact float, so its fifteen digits show the nearest one; 10.5 and -2 are exact and
  // stay short.
  EXPECT_EQ(SingleText(0.7f), "0.699999988079071");
  EXPECT_EQ(SingleText(10.5f), "10.5");
  EXPECT_EQ(SingleText(-2.0f), "-2");
  EXPECT_FLOAT_EQ(ParseSingle("3,25"), 3.25f);
  EXPECT_FLOAT_EQ(ParseSingle("3.25"), 3.25f);
  EXPECT_FLOAT_EQ(SingleOr("x", 34), 34);
  EXPECT_THROW(ParseSingle("1,2.3"), platform::EConvertError);
}

TEST(DefinitionText, FileNamesAreReducedToTheBareName) {
  struct TCase {
    const char* Stored;
    const char* Bare;
    const char* Title;
  } const cases[] = {{"foto.jpg", "foto.jpg", "foto"},
                     {"C:\\fotos\\foto.jpg", "foto.jpg", "foto"},
                     {"..\\..\\etc/passwd", "passwd", "passwd"},
                     {"/tmp/a.b.png", "a.b.png", "a.b"},
                     {"", "", ""}};
  for (const TCase& c : cases) {
    EXPECT_EQ(BareFileName(c.Stored), c.Bare) << c.Stored;
    EXPECT_EQ(FileTitle(c.Stored), c.Title) << c.Stored;
  }
  // These end in a dot component, which leaves no file name to keep; they are refused, while empty
  // text passes as empty.
  for (const char* refused : {"..", "fotos\\..", "a/.", "."})
    EXPECT_THROW(BareFileName(refused), EPersistError) << refused;
}

TEST(DefinitionText, SeparatorsAndSwappedValues) {
  EXPECT_EQ(JoinSourceLines("a\r\nb\r\nc"), "a#$#b#$#c");
  EXPECT_EQ(SplitSourceLines("a#$#b"), "a\r\nb");
  // Here the line feed stays after the "$", whereas "#$#" replaces the whole line break.
  EXPECT_EQ(JoinCalendarLines("L\r\nM"), "L$\nM");
  EXPECT_EQ(SplitCalendarLines("L$\nM"), "L\r\nM");
  // 7 is outside the known values, and its text has to read back as 0.
  for (int model : {0, 1, 2, 7}) EXPECT_EQ(ParseVAlign(VAlignText(model)), model == 7 ? 0 : model);
  EXPECT_EQ(VAlignText(1), "2");
  EXPECT_EQ(ParseVAlign("junk"), 0);
  EXPECT_EQ(PageNumberPositionText(3), "bottomcenter");
  EXPECT_EQ(PageNumberPositionText(4), "?");
  EXPECT_EQ(ParsePageNumberPosition("bottomleft"), 1);
  EXPECT_EQ(ParsePageNumberPosition("?"), 0);
}

}  // namespace
}  // namespace persist::definition_text
