/*
 * Checks a font manager through its byte format and its reference counting. Saved and Load wrap
 * memory streams, so tests can compare whole files byte for byte or feed hand-written ones, and
 * LoadError turns a refused load into its message. The counting tests pass the font held so far as
 * AcquireFont's third argument, then watch its count and the length of the manager's list. A last
 * test has a font outside any manager open its face and reads the error text.
 */
#include "engine/fonts/dtp_font_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../font_test_support.h"
#include "engine/fonts/font_error.h"
#include "platform/memory_stream.h"

namespace {

using engine::EFontError;
using engine::TdtpFont;
using engine::TdtpFontManager;

std::vector<uint8_t> Saved(const TdtpFontManager& manager) {
  platform::TMemoryStream stream;
  manager.SaveToStream(stream);
  return stream.Bytes();
}

void Load(TdtpFontManager& manager, std::vector<uint8_t> bytes) {
  platform::TMemoryStream stream(std::move(bytes));
  manager.LoadFromStream(stream);
}

// Returns the text of the EFontError, or an empty string when the load succeeds, so a bad file
// that got accepted fails the caller's comparison. Other exception types pass through.
std::string LoadError(std::vector<uint8_t> bytes) {
  TdtpFontManager manager(enginetest::TestGlyphEngine());
  try {
    Load(manager, std::move(bytes));
  } catch (const EFontError& e) {
    EXPECT_TRUE(manager.Fonts().empty());
    return e.what();
  }
  return "";
}

// A manager holding two fonts with the glyphs of a short text each.
class FontFileTest : public ::testing::Test {
 protected:
  FontFileTest() : manager_(enginetest::TestGlyphEngine()) {
    sans_ = manager_.AcquireFont("DejaVu Sans", engine::fsUnderline, nullptr);
    serif_ = manager_.AcquireFont("Liberation Serif", engine::fsBold | engine::fsItalic, nullptr);
    // GetGlyph adds what it draws to the font's list, so this leaves four glyphs in one font and
    // two in the other for the file tests to save.
    for (char16_t c : std::u16string_view(u"Hg é")) sans_->GetGlyph(c);
    for (char16_t c : std::u16string_view(u"Ow")) serif_->GetGlyph(c);
    // Differs from the count of 1 that acquiring left, so a round trip that lost the stored count
    // would show.
    serif_->SetRefCount(2);
  }
  TdtpFontManager manager_;
  std::shared_ptr<TdtpFont> sans_;
  std::shared_ptr<TdtpFont> serif_;
};

TEST_F(FontFileTest, StartsWithMagicVersionAndCount) {
  const std::vector<uint8_t> bytes = Saved(manager_);
  // Thirteen bytes: three of magic, two of version, a four-byte font count of 2 and a four-byte
  // name length of 11, low byte first.
  const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 13);
  const std::vector<uint8_t> expected = {'F', 'N', 'T', 0x00, 0x01, 2, 0, 0, 0, 11, 0, 0, 0};
  EXPECT_EQ(head, expected);  // then the name length of "DejaVu Sans"
}

TEST_F(FontFileTest, WriteThenReadGivesTheSameFontsAndBytes) {
  const std::vector<uint8_t> bytes = Saved(manager_);
  TdtpFontManager read(enginetest::TestGlyphEngine());
  Load(read, bytes);
  ASSERT_EQ(read.Fonts().size(), 2u);
  for (size_t f = 0; f < 2; ++f) {
    const TdtpFont& a = *manager_.Fonts()[f];
    const TdtpFont& b = *read.Fonts()[f];
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Style(), b.Style());
    EXPECT_EQ(a.Ascent(), b.Ascent());
    EXPECT_EQ(a.Descent(), b.Descent());
    EXPECT_EQ(a.RefCount(), b.RefCount());
    ASSERT_EQ(a.Glyphs().Count(), b.Glyphs().Count());
    for (int i = 0; i < a.Glyphs().Count(); ++i) {
      const engine::TdtpGlyph& ga = *a.Glyphs().Items(i);
      const engine::TdtpGlyph& gb = *b.Glyphs().Items(i);
      EXPECT_EQ(ga.CharCode(), gb.CharCode());
      EXPECT_EQ(ga.Advance(), gb.Advance());
      EXPECT_EQ(ga.OriginY(), gb.OriginY());
      EXPECT_EQ(ga.BlackBoxX(), gb.BlackBoxX());
      // A glyph may have no outline. Comparing presence first keeps the comparison below from
      // dereferencing a null pointer on one side.
      ASSERT_EQ(ga.Outline() != nullptr, gb.Outline() != nullptr);
      if (ga.Outline()) {
        EXPECT_EQ(*ga.Outline(), *gb.Outline());
      }
    }
  }
  // Equal bytes also cover stored values that the field checks above do not name.
  EXPECT_EQ(Saved(read), bytes);
}

TEST_F(FontFileTest, GlyphsAreStoredInAscendingCodeOrder) {
  std::vector<uint16_t> codes;
  for (int i = 0; i < sans_->Glyphs().Count(); ++i)
    codes.push_back(sans_->Glyphs().Items(i)->CharCode());
  // The fixture asked for H, g, space and é in that order; the list holds them as 0x20, 0x48,
  // 0x67, 0xE9.
  EXPECT_EQ(codes, (std::vector<uint16_t>{u' ', u'H', u'g', u'\u00e9'}));
}

// The é is the single byte 0xE9 in the file, so the stored length is 4, while Name() gives it as
// UTF-8, five bytes in all. Saving must turn it back into the same single byte.
TEST_F(FontFileTest, NamesAreWindows1252) {
  TdtpFontManager manager(enginetest::TestGlyphEngine());
  platform::TMemoryStream stream;
  // One font "Caf\xE9", style 0, ascent and descent 0, count 1, no glyphs.
  const std::vector<uint8_t> file = {'F', 'N', 'T', 0,   1,    1, 0, 0, 0, 4, 0, 0,
                                     0,   'C', 'a', 'f', 0xE9, 0, 0, 0, 0, 0, 0, 0,
                                     0,   0,   1,   0,   0,    0, 0, 0, 0, 0};
  Load(manager, file);
  EXPECT_EQ(manager.Fonts()[0]->Name(), "Caf\u00e9");
  EXPECT_EQ(Saved(manager), file);
}

TEST_F(FontFileTest, ReadingAppendsToTheFontsThere) {
  const std::vector<uint8_t> bytes = Saved(manager_);
  // The manager reads back its own two fonts. Equal name and style do not merge on reading, so 2 +
  // 2 gives 4.
  Load(manager_, bytes);
  EXPECT_EQ(manager_.Fonts().size(), 4u);
}

TEST(FontFileReadTest, BadFilesAreRefusedAndAddNothing) {
  // The magic is right and only the version bytes are swapped, which has a message of its own; the
  // other refusals below share one.
  EXPECT_EQ(LoadError({'F', 'N', 'T', 0x01, 0x00, 0, 0, 0, 0}), "Font file has unknown version");
  EXPECT_EQ(LoadError({'F', 'N', 'X', 0x00, 0x01, 0, 0, 0, 0}),
            "Font file is corrupt or incorrect");
  EXPECT_EQ(LoadError({'F', 'N'}), "Font file is corrupt or incorrect");
  // Counts past the bytes present are refused before anything is allocated for them.
  EXPECT_EQ(LoadError({'F', 'N', 'T', 0, 1, 0xFF, 0xFF, 0xFF, 0x7F}),
            "Font file is corrupt or incorrect");
  // All bits set is -1 as a signed count and over four billion as an unsigned one, whereas the
  // case before is the largest signed value. Both must fail.
  EXPECT_EQ(LoadError({'F', 'N', 'T', 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}),
            "Font file is corrupt or incorrect");
  // The font count of 1 is plausible here; it is the name length of 0x7FFFFFFF that runs past the
  // zero bytes after it.
  EXPECT_EQ(LoadError({'F', 'N', 'T', 0, 1, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0,
                       0,   0,   0,   0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0}),
            "Font file is corrupt or incorrect");
}

TEST_F(FontFileTest, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = Saved(manager_);
  // Tries lengths 0, 7, 14 and so on, stopping short of the full size, so the complete file is not
  // among them.
  for (size_t size = 0; size < bytes.size(); size += 7) {
    EXPECT_EQ(LoadError({bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size)}),
              "Font file is corrupt or incorrect")
        << size;
  }
}

TEST(FontFileReadTest, FontsReadFromAFileOpenTheirFaceOnlyForMissingGlyphs) {
  TdtpFontManager writer(enginetest::TestGlyphEngine());
  writer.AcquireFont("DejaVu Sans", 0, nullptr)->GetGlyph(u'H');
  const std::vector<uint8_t> bytes = Saved(writer);
  // A machine without the face still draws the stored glyphs.
  auto nothing = std::make_shared<engine::TGlyphEngine>();
  // Finds no file for any name, so an outline for H can only come from the loaded bytes.
  nothing->SetLocator([](const std::string&, engine::TFontStyles) { return std::nullopt; });
  TdtpFontManager reader(nothing);
  Load(reader, bytes);
  TdtpFont& font = *reader.Fonts()[0];
  EXPECT_NE(font.GetGlyph(u'H').Outline(), nullptr);
  // A glyph it lacks is drawn as nothing, and not kept for the next font file.
  EXPECT_EQ(font.GetGlyph(u'x').Outline(), nullptr);
  // Asking again repeats the miss: had the first request stored an empty glyph, the count below
  // would be 2 and the saved bytes would differ.
  EXPECT_EQ(font.GetGlyph(u'x').Advance(), 0);
  EXPECT_EQ(font.Glyphs().Count(), 1);
  EXPECT_EQ(Saved(reader), bytes);
}

// AcquireFont's counting.
class AcquireFontTest : public ::testing::Test {
 protected:
  TdtpFontManager manager_{enginetest::TestGlyphEngine()};
};

TEST_F(AcquireFontTest, EmptyNameGivesNothingAndKeepsPreviousCounted) {
  auto font = manager_.AcquireFont("DejaVu Sans", 0, nullptr);
  // The empty name leaves the font passed as previous alone, so the caller still owns its count of
  // 1.
  EXPECT_EQ(manager_.AcquireFont("", 0, font), nullptr);
  EXPECT_EQ(font->RefCount(), 1);
  EXPECT_EQ(manager_.Fonts().size(), 1u);
}

TEST_F(AcquireFontTest, SameNameAndStyleReturnsPreviousUncounted) {
  auto font = manager_.AcquireFont("DejaVu Sans", engine::fsBold, nullptr);
  // Asking again for the font already held is no new hold, so the count stays at 1 instead of
  // rising to 2.
  EXPECT_EQ(manager_.AcquireFont("DejaVu Sans", engine::fsBold, font), font);
  EXPECT_EQ(font->RefCount(), 1);
}

TEST_F(AcquireFontTest, AnotherNameReleasesPreviousFirst) {
  auto sans = manager_.AcquireFont("DejaVu Sans", 0, nullptr);
  std::weak_ptr<TdtpFont> released = sans;
  // Passing the old font gives up its one hold: the count falls to 0 and it leaves the list, while
  // the local pointer keeps the object readable for the check below.
  auto serif = manager_.AcquireFont("Liberation Serif", 0, sans);
  EXPECT_EQ(sans->RefCount(), 0);
  ASSERT_EQ(manager_.Fonts().size(), 1u);
  EXPECT_EQ(manager_.Fonts()[0], serif);
  // With the last local pointer gone the font must be freed, which shows that the manager kept no
  // hidden reference to it.
  sans.reset();
  EXPECT_TRUE(released.expired());
}

TEST_F(AcquireFontTest, HoldersShareOneFontPerNameAndStyle) {
  auto a = manager_.AcquireFont("DejaVu Sans", 0, nullptr);
  auto b = manager_.AcquireFont("DejaVu Sans", 0, nullptr);
  auto bold = manager_.AcquireFont("DejaVu Sans", engine::fsBold, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, bold);
  EXPECT_EQ(a->RefCount(), 2);
  // One hold moves from the shared font to a new one, 2 to 1, so the shared font stays listed
  // beside the bold and the serif one. The result is discarded, yet the new font stays too: the
  // list follows counts, not pointers.
  manager_.AcquireFont("Liberation Serif", 0, b);
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(manager_.Fonts().size(), 3u);
}

TEST_F(AcquireFontTest, NamesDifferingInCaseAreTwoFonts) {
  auto engine = std::make_shared<engine::TGlyphEngine>();
  // The shared test locator compares names exactly and would find no face for the lower-case name.
  // This one answers every name with the same file, so only the manager's own name comparison can
  // tell the two fonts apart.
  engine->SetLocator([](const std::string&, engine::TFontStyles) {
    return std::optional<engine::TFontLocation>(engine::TFontLocation{enginetest::kDejaVuSans});
  });
  TdtpFontManager manager(engine);
  auto a = manager.AcquireFont("DejaVu Sans", 0, nullptr);
  auto b = manager.AcquireFont("dejavu sans", 0, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(manager.Fonts().size(), 2u);
}

TEST_F(AcquireFontTest, CountsAreRestoredFromTheFile) {
  {
    TdtpFontManager writer(enginetest::TestGlyphEngine());
    writer.AcquireFont("DejaVu Sans", 0, nullptr)->SetRefCount(2);
    Load(manager_, Saved(writer));
  }
  auto font = manager_.AcquireFont("DejaVu Sans", 0, nullptr);
  EXPECT_EQ(font, manager_.Fonts()[0]);
  // Acquiring adds to the stored count, 2 + 1, and returns the loaded font itself. Releasing it
  // below goes back to 2, so it stays listed.
  EXPECT_EQ(font->RefCount(), 3);
  manager_.AcquireFont("Liberation Serif", 0, font);
  EXPECT_EQ(font->RefCount(), 2);
  EXPECT_EQ(manager_.Fonts().size(), 2u);
}

TEST_F(AcquireFontTest, AStoredCountBelowTheHoldersFreesNoFontInUse) {
  {
    TdtpFontManager writer(enginetest::TestGlyphEngine());
    writer.AcquireFont("DejaVu Sans", 0, nullptr)->SetRefCount(0);
    Load(manager_, Saved(writer));
  }
  auto first = manager_.AcquireFont("DejaVu Sans", 0, nullptr);
  auto second = manager_.AcquireFont("DejaVu Sans", 0, nullptr);  // count 2, two holders
  first->SetRefCount(1);                                          // as a wrong stored count would
  // The release takes the count from 1 to 0 although second still points to the font. It leaves
  // the list, where only the serif font remains, but the shared pointer keeps the object whole.
  manager_.AcquireFont("Liberation Serif", 0, first);
  EXPECT_EQ(manager_.Fonts().size(), 1u);
  EXPECT_EQ(second->GetGlyph(u'H').Advance(), 752);  // still usable after leaving the list
}

TEST_F(AcquireFontTest, WithoutAFaceAListedFontStandsInOrNothing) {
  // No face and nothing listed: no font, and nothing added.
  EXPECT_EQ(manager_.AcquireFont("No Such Face", 0, nullptr), nullptr);
  // Realize throws a conversion error for this name in the last test; here the same name simply
  // gives null.
  EXPECT_EQ(manager_.AcquireFont("\u65e5\u672c", 0, nullptr), nullptr);
  EXPECT_TRUE(manager_.Fonts().empty());
  // A listed font of the name in another style comes first, then any listed font.
  auto serif = manager_.AcquireFont("Liberation Serif", 0, nullptr);
  auto sans = manager_.AcquireFont("DejaVu Sans", engine::fsBold, nullptr);
  // Renaming a listed font makes an entry whose name matches a request that the locator cannot
  // satisfy.
  sans->SetName("No Such Face");
  // sans is second in the list and bold, not italic, yet its matching name puts it before serif.
  // The next request matches no name and gets the first listed font.
  EXPECT_EQ(manager_.AcquireFont("No Such Face", engine::fsItalic, nullptr), sans);
  EXPECT_EQ(manager_.AcquireFont("Other Face", 0, nullptr), serif);
  EXPECT_EQ(sans->RefCount(), 2);
  EXPECT_EQ(serif->RefCount(), 2);
  EXPECT_EQ(manager_.Fonts().size(), 2u);
}

TEST(DtpFontTest, RealizeNamesWhatFailed) {
  TdtpFont font(enginetest::TestGlyphEngine());
  font.SetName("No Such Face");
  try {
    font.Realize();
    // FAIL returns from the test and throws nothing, so the handler below cannot hide a Realize
    // that succeeds.
    FAIL();
  } catch (const EFontError& e) {
    EXPECT_STREQ(e.what(), "Unable to create font with name \"No Such Face\"");
  }
  // The same object is used again after its failure. These characters have no Windows-1252 byte,
  // so the message is about the conversion and does not name the font.
  font.SetName("\u65e5\u672c");
  try {
    font.Realize();
    FAIL();
  } catch (const EFontError& e) {
    EXPECT_STREQ(e.what(), "Conversion from string to PAnsiChar failed!");
  }
}

}  // namespace
