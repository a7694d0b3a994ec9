/*
 * Covers two neighbouring jobs: converting text between Windows-1252 and UTF-8, and comparing file
 * names without regard to case. The conversion tests run tables in both directions, so a byte must
 * survive the trip to UTF-8 and back. The name tests build on this, because a name may hold UTF-8
 * or a lone Windows-1252 byte and still has to fold and order the same way. The last test applies
 * the comparison to real files in a temporary folder.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/name_case.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // The counter is an int because a byte-wide one would wrap before reaching 256 and the loop
  // would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, MapsTheHighRangeToItsCharacters) {
  struct Case {
    std::string bytes, utf8;
  };
  // Byte 0x81 has no character in Windows-1252. It is carried as the control character U+0081, in
  // UTF-8 the bytes C2 81, so that it can be turned back without loss.
  const Case cases[] = {
      {"\x80", "€"},
      {"\x8A\x9A", "Šš"},
      {"\x93q\x94", "“q”"},
      {"\xE9t\xE9", "été"},
      {"\x9F", "Ÿ"},
      {"\x81", "\xC2\x81"},
      {"plain ascii text", "plain ascii text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
  }
}

TEST(Cp1252, RefusesCharactersOutsideTheCodePage) {
  // The first three are valid UTF-8 for characters that the code page lacks. The last two are
  // malformed: a lead byte with nothing after it, and an overlong form of "/". Both kinds must
  // fail the same way.
  for (const std::string bad : {"Ω", "日本", "a\xF0\x9F\x98\x80", "\xC3", "\xC0\xAF"}) {
    std::string out;
    EXPECT_FALSE(TryUtf8ToCp1252(bad, out)) << bad;
    EXPECT_THROW(Utf8ToCp1252(bad), ECp1252Error) << bad;
  }
}

TEST(Cp1252, ValidatesUtf8) {
  EXPECT_TRUE(IsValidUtf8("abc é € \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));           // Windows-1252 é
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("abcdefgh\xE2\x82"));  // cut short
}

TEST(Cp1252, StoredTextKeepsUtf8AndDecodesTheRest) {
  // C3 A9 is valid UTF-8 and passes unchanged, while a lone E9 is not, so that text is read as
  // Windows-1252. Both end as the same UTF-8 string.
  EXPECT_EQ(DecodeStoredText("caf\xC3\xA9"), "café");
  EXPECT_EQ(DecodeStoredText("caf\xE9"), "café");
}

TEST(NameCase, ComparesWindows1252LettersWithoutCase) {
  struct Case {
    std::string a, b;
    bool same;
  };
  // The signs × (D7) and ÷ (F7) lie 0x20 apart just as É (C9) and é (E9) do, yet they are no
  // letter pair, so folding by that bit alone would be wrong. Ÿ (9F) and ÿ (FF) are a pair with
  // another distance. Ω lies outside the code page and keeps its case.
  const Case cases[] = {
      {"FONTS.DAT", "Fonts.dat", true},
      {"ÉTÉ", "été", true},
      {"ŠŒŽŸ", "šœžÿ", true},
      {"Session.ini", "session.ini", true},
      {"a", "b", false},
      {"×", "÷", false},
      {"ΩMEGA", "ωmega", false},
      {"abc", "abcd", false},
      {"caf\xC9", "CAFé", true},  // a Windows-1252 byte counts as its character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameNameNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
  EXPECT_LT(CompareNameNoCase("apple", "BANANA"), 0);
  EXPECT_GT(CompareNameNoCase("Zeta", "alpha"), 0);
  EXPECT_EQ(FoldNameCase("IMA_SRC"), "ima_src");
}

// Names of ASCII alone take a shorter way; they order as their folded forms do, like the rest.
TEST(NameCase, AsciiNamesOrderAsTheirFoldedForms) {
  const std::vector<std::pair<std::string, std::string>> pairs = {{"Page0001.xml", "page0001.XML"},
                                                                  {"Page0001.xml", "Page0002.xml"},
                                                                  {"A_", "Aa"},
                                                                  {"abc", "ABCD"},
                                                                  {"", "x"},
                                                                  {"", ""},
                                                                  {"Thumb", "THUMB0001.bmp"},
                                                                  {"[z]", "@Z"},
                                                                  {"caf\xC3\xA9", "CAFE"},
                                                                  {"zeta", "\xC3\x89T\xC3\x89"}};
  for (const auto& [a, b] : pairs) {
    // compare promises only a sign, so it is reduced to -1, 0 or 1 before the exact check. The
    // direction of folding matters: "A_" and "Aa" fold to "a_" and "aa", and "_" (5F) comes before
    // "a" (61), whereas folding to upper case would put it after "A" (41).
    const int folded = FoldNameCase(a).compare(FoldNameCase(b));
    const int expected = folded < 0 ? -1 : folded > 0 ? 1 : 0;
    EXPECT_EQ(CompareNameNoCase(a, b), expected) << a << " / " << b;
    EXPECT_EQ(CompareNameNoCase(b, a), -expected) << b << " / " << a;
    EXPECT_EQ(SameNameNoCase(a, b), expected == 0) << a << " / " << b;
  }
}

// Runs of digits count as numbers, so 2 comes before 10 and 010 before 11. The 21-digit pair does
// not fit a 64-bit integer and still has to order by its last digit. Names that differ only in
// case or leading zeros are not equal here: "B.jpg" precedes "b.jpg" and "foto01" precedes
// "foto1".
TEST(NameCase, NamesOrderNaturallyWithoutCaseAndByTheirNumbers) {
  // Each pair in order, the first before the second.
  const std::vector<std::pair<std::string, std::string>> before = {
      {"IMG_2.jpg", "img_10.JPG"},
      {"a.tif", "IMG_2.jpg"},
      {"foto9", "foto10"},
      {"foto010", "foto11"},
      {"x1y2", "x1y10"},
      {"abc", "ABCD"},
      {"", "a"},
      {"123456789012345678901", "123456789012345678902"},
      {"9", "a"},
      {"caf\xC3\xA9 2", "CAF\xC3\x89 10"},
      {"B.jpg", "b.jpg"},
      {"foto01", "foto1"}};
  for (const auto& [a, b] : before) {
    EXPECT_LT(CompareNamesNaturally(a, b), 0) << a << " / " << b;
    EXPECT_GT(CompareNamesNaturally(b, a), 0) << b << " / " << a;
  }
  EXPECT_EQ(CompareNamesNaturally("IMG_7.jpg", "IMG_7.jpg"), 0);
}

TEST(NameCase, FindsFilesInAFolderWithoutCase) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "Fonts.dat", "x");
  // The two names differ only in case, so this test needs a file system that tells them apart.
  testsupport::WriteFileBytes(dir / "session.ini", "x");
  testsupport::WriteFileBytes(dir / "SESSION.INI", "x");
  EXPECT_EQ(FindFileNoCase(dir.path(), "FONTS.DAT"), dir / "Fonts.dat");
  // No file has exactly this spelling and two match without case; the one first in byte order is
  // expected. An exact spelling, as in the next check, wins over that.
  EXPECT_EQ(FindFileNoCase(dir.path(), "Session.ini"), dir / "SESSION.INI");
  EXPECT_EQ(FindFileNoCase(dir.path(), "session.ini"), dir / "session.ini");
  EXPECT_EQ(FindFileNoCase(dir.path(), "missing"), std::nullopt);
  EXPECT_EQ(FindFileNoCase(dir / "no-such-folder", "x"), std::nullopt);
}

}  // namespace
}  // namespace platform
