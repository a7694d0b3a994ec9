/*
 * Checks the text drawn as a thumbnail's caption, first with a table that pairs each caption and
 * extension choice with its expected UTF-8 result, then at the length limit.
 */
#include "sources/thumbs/caption_text.h"

#include <gtest/gtest.h>

namespace sources {
namespace {

// The five-character prefix goes before the extension is cut, so "#012@Page 3.jpg" comes down to
// "PAGE 3".
TEST(CaptionText, CutsPrefixesAndUpperCasesTheCellsLetters) {
  struct Case {
    const char* caption;
    bool withExtension;
    std::string expected;
  } cases[] = {
      {"#012@Page 3.jpg", false, "PAGE 3"},
      {"vacaciones.jpg", false, "VACACIONES"},
      {"vacaciones.jpg", true, "VACACIONES.JPG"},
      {"\xC3\xB1"
       "and\xC3\xBA.png",
       false,
       "\xC3\xB1"
       "AND\xC3\x9A"},  // ñ stays lower case
      {"\xC3\xA1\xC3\xA0\xC3\xA9\xC3\xA8\xC3\xAD\xC3\xB3\xC3\xB2\xC3\xBA\xC3\xBC", true,
       "\xC3\x81\xC3\x80\xC3\x89\xC3\x88\xC3\x8D\xC3\x93\xC3\x92\xC3\x9A\xC3\xBC"},  // ü kept
      {"#12@x.jpg", false, "#12@X"},  // "@" not the fifth character
      {"a.b.c", false, "A.B"},        // only the last extension
      {"noext", false, "NOEXT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThumbnailCaptionText(c.caption, c.withExtension), c.expected) << c.caption;
}

TEST(CaptionText, DrawsAtMostThreeHundredCharacters) {
  EXPECT_EQ(ThumbnailCaptionText(std::string(400, 'a'), true), std::string(300, 'A'));
  // Each á takes two bytes, so 301 of them are 602 bytes. A result of 600 bytes shows that the
  // limit counts characters, not bytes.
  std::string accented;
  for (int i = 0; i < 301; ++i) accented += "\xC3\xA1";
  EXPECT_EQ(ThumbnailCaptionText(accented, true).size(), 600u);
}

}  // namespace
}  // namespace sources
