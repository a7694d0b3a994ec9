/*
 * Checks how the start page's style is read from an ini-like text file. TStartStyle::Read takes
 * the file, a default address and the user protection. Values missing from the file keep their
 * defaults, colours are turned into RGB, and a suggestion address may need the legacy key from
 * secrets.cfg.
 */
#include "shell/start/start_style.h"

#include <gtest/gtest.h>

#include "foundation/settings/user_protection.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

class StartStyleTest : public ::testing::Test {
 protected:
  StartStyleTest() {
    // protection_ is constructed before this body runs, so the key file appears after it. The key
    // has to be read when it is needed.
    testsupport::WriteFileBytes(folder_ / "secrets.cfg", "[USERDATA]\r\nLegacyKey=5\r\n");
  }
  // Overwrites style.txt on each call, so one test can read several texts in turn.
  TStartStyle Read(const std::string& text) const {
    testsupport::WriteFileBytes(folder_ / "style.txt", text);
    return TStartStyle::Read(folder_ / "style.txt", "http://lab.example/inicio?id=", protection_);
  }

  testsupport::TempDir folder_;
  foundation::TUserProtection protection_{folder_ / "user.key", folder_ / "secrets.cfg"};
};

TEST_F(StartStyleTest, ColoursTurnFromBlueGreenRedIntoPlainRgb) {
  struct Case {
    platform::TColor stored;
    TRgb rgb;
  };
  // The outer two bytes change places: FA F1 E9 becomes E9 F1 FA, and pure green stays the same.
  const Case cases[] = {
      {0xFAF1E9, 0xE9F1FA}, {0x0000FF, 0xFF0000},   {0xFF0000, 0x0000FF},
      {0x00FF00, 0x00FF00}, {0x80000005, 0xFFFFFF},  // clWindow, a system colour, resolved first
  };
  for (const Case& c : cases) EXPECT_EQ(TStartStyle::ToRGBColor(c.stored), c.rgb) << c.stored;
}

TEST_F(StartStyleTest, AMissingFileGivesTheDefaults) {
  const TStartStyle style =
      TStartStyle::Read(folder_ / "none.txt", "http://lab.example/inicio?id=", protection_);
  EXPECT_EQ(style.Preset, 3);
  EXPECT_EQ(style.ColorFrom, 0xE9F1FAu);
  EXPECT_EQ(style.ColorTo, 0xC7D8EDu);
  EXPECT_EQ(style.ColorFrame, 0x8DB2E3u);
  EXPECT_EQ(style.ColorBackground, 0xBFDBFFu);
  EXPECT_EQ(style.BackColorFrom2, 0xE9F1FAu);
  EXPECT_EQ(style.BackColorTo2, 0xC7D8EDu);
  EXPECT_FALSE(style.ColorTabBorder);
  EXPECT_EQ(style.StartUrl, "http://lab.example/inicio?id=");
  EXPECT_EQ(style.BrandUrl, "http://lab.example/inicio?id=");
  EXPECT_EQ(style.SuggestionMail, "");
}

TEST_F(StartStyleTest, TheFileSetsEachValueAndTheTabBorderOnlyWhenPresent) {
  // Colours may be hexadecimal with a $ or plain decimal: $00112233 turns into 332211, and 255 is
  // 0000FF, which turns into FF0000. COLORTO is absent and keeps its default.
  const TStartStyle style = Read(
      "[COLORS]\r\nPRESEL=5\r\nCOLORFROM=$00112233\r\nCOLORTABBORDER=$000000FF\r\n"
      "2_BACKCOLORTO=255\r\n[URL]\r\nURL1=http://127.0.0.1:1/p?d=\r\n");
  EXPECT_EQ(style.Preset, 5);
  EXPECT_EQ(style.ColorFrom, 0x332211u);
  ASSERT_TRUE(style.ColorTabBorder);
  EXPECT_EQ(*style.ColorTabBorder, 0xFF0000u);
  EXPECT_EQ(style.BackColorTo2, 0xFF0000u);
  EXPECT_EQ(style.ColorTo, 0xC7D8EDu);
  EXPECT_EQ(style.StartUrl, "http://127.0.0.1:1/p?d=");
}

TEST_F(StartStyleTest, AnEmptySuggestionAddressNeedsNoLegacyKey) {
  // Replaces the key that the fixture wrote. An empty address must not ask for it, while an
  // enciphered one cannot be read without it and throws.
  testsupport::WriteFileBytes(folder_ / "secrets.cfg", "");
  EXPECT_EQ(Read("[EMAIL]\r\nEMAIL1=\r\n").SuggestionMail, "");
  EXPECT_THROW(Read("[EMAIL]\r\nEMAIL1=nijfx\r\n"), std::exception);
}

TEST_F(StartStyleTest, ASuggestionAddressWithoutAtIsDeciphered) {
  struct Case {
    const char* stored;
    const char* mail;
  };
  // Each byte of "ideas@lab.example" moved up by the legacy key's shift of 5.
  const Case cases[] = {
      {"ideas@lab.example", "ideas@lab.example"},
      {"nijfxEqfg3j}fruqj", "ideas@lab.example"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(std::string("[EMAIL]\r\nEMAIL1=") + c.stored + "\r\n").SuggestionMail, c.mail)
        << c.stored;
}

}  // namespace
}  // namespace shell
