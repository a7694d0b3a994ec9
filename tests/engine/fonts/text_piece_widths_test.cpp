/*
 * Checks that piece widths updated after an edit equal those measured from scratch. A test builds
 * TTextPieceWidths for one text, calls Update with a renderer and the new text, and hands the
 * result to ExpectSameAsFresh, which compares it with a new object piece by piece. The edits are
 * single changes, long runs of small changes on one object, and a change of renderer with the text
 * left alone. The fixture keeps the fonts alive for the renderers that point to them.
 */
#include "engine/fonts/text_piece_widths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../font_test_support.h"
#include "engine/fonts/dtp_font_manager.h"
#include "engine/fonts/dtp_font_renderer.h"

namespace {

using engine::TdtpFontManager;
using engine::TdtpFontRenderer;
using engine::TTextPieceWidths;

// Every piece of the text measures, bounds and grows as in widths measured afresh.
void ExpectSameAsFresh(const TTextPieceWidths& widths, const TdtpFontRenderer& renderer,
                       const std::u16string& text, const std::string& label) {
  const TTextPieceWidths fresh(renderer, text);
  // Covers empty pieces and the one starting at the end of the text too, so a text of n units
  // gives (n + 1)(n + 2) / 2 pieces, 66 for 10 units. Offsets count UTF-16 units, so pieces may
  // also begin or end inside a surrogate pair or a \r\n.
  for (size_t first = 0; first <= text.size(); ++first)
    for (size_t count = 0; first + count <= text.size(); ++count) {
      // Compared with no tolerance: an update has to give the very same value as a fresh
      // measurement. A failed assertion leaves only this helper, and the calling test goes on.
      ASSERT_EQ(widths.Width(first, count), fresh.Width(first, count))
          << label << " at " << first << "+" << count;
      ASSERT_EQ(widths.LowerBound(first, count), fresh.LowerBound(first, count))
          << label << " at " << first << "+" << count;
      ASSERT_EQ(widths.Growing(first, count), fresh.Growing(first, count))
          << label << " at " << first << "+" << count;
    }
}

struct Edit {
  const char* name;
  std::u16string before;
  std::u16string after;
};

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = {
      {"insert at the start", u"quick fox", u"Jquick fox"},
      {"insert in the middle", u"quick fox", u"quick brown fox"},
      {"insert at the end", u"quick fox", u"quick fox!"},
      {"insert into nothing", u"", u"WAV"},
      {"delete at the start", u"Wavy jiffy", u"avy jiffy"},
      {"delete in the middle", u"Wavy jiffy", u"Wajiffy"},
      {"delete at the end", u"Wavy jiffy", u"Wavy jiff"},
      {"delete everything", u"Wavy", u""},
      {"replace in the middle", u"affluent staff", u"affWWWWnt staff"},
      {"a repeated letter doubled", u"aaaa", u"aaaaa"},
      {"a line break typed", u"first second", u"first\r\n second"},
      {"a line break taken out", u"first\r\nsecond", u"firstsecond"},
      {"across a line break", u"one\r\ntwo\r\nthree", u"one\r\nXX\r\nthree"},
      {"a pair of surrogates", u"a\U0001D11Eb", u"a\U0001D11E\U0001D11Eb"},
  };
  return edits;
}

class TextPieceWidthsTest : public ::testing::Test {
 protected:
  // The renderer gets a bare pointer, so the shared pointer is stored in fonts_ for the length of
  // the test. Growth of the vector moves the shared pointers but not the fonts, and earlier
  // renderers stay valid.
  TdtpFontRenderer Renderer(const std::string& font, double spacing, bool trim) {
    TdtpFontRenderer renderer(fonts_.emplace_back(manager_.AcquireFont(font, 0, nullptr)).get());
    renderer.SetSize(4);
    renderer.SetCharacterSpacing(spacing);
    renderer.SetTrimToInk(trim);
    return renderer;
  }

  // Declared before fonts_, so the manager is destroyed after the fonts acquired from it are
  // released.
  TdtpFontManager manager_{enginetest::TestGlyphEngine()};
  std::vector<std::shared_ptr<engine::TdtpFont>> fonts_;
};

TEST_F(TextPieceWidthsTest, AnEditedTextMeasuresAsTheSameTextMeasuredAfresh) {
  struct Setting {
    const char* font;
    double spacing;  // below minus the advances some widths shrink
    bool trim;
  };
  const std::vector<Setting> settings = {
      {"DejaVu Sans", 0, true},
      {"Liberation Serif", 0.05, true},
      {"Nimbus Sans", -0.3, true},
      {"DejaVu Sans", 0.1, false},
  };
  for (const Setting& setting : settings) {
    const TdtpFontRenderer renderer = Renderer(setting.font, setting.spacing, setting.trim);
    for (const Edit& edit : Edits()) {
      TTextPieceWidths widths(renderer, edit.before);
      widths.Update(renderer, edit.after);
      ExpectSameAsFresh(widths, renderer, edit.after, std::string(setting.font) + ": " + edit.name);
    }
  }
}

TEST_F(TextPieceWidthsTest, TypingAndTakingBackKeepsMeasuringAsAfresh) {
  const TdtpFontRenderer renderer = Renderer("DejaVu Sans", 0, true);
  std::u16string text = u"jiffy\r\nfjord";
  TTextPieceWidths widths(renderer, text);
  for (const char16_t c : std::u16string(u"W j\r\n-f")) {
    // Index 6 lies between the \r and the \n, so the first letter splits the line break. Each
    // later character lands in front of the one before; the typed \n meets the \r again and the
    // dash then parts them.
    text.insert(text.begin() + 6, c);
    widths.Update(renderer, text);
    ExpectSameAsFresh(widths, renderer, text, "typed");
  }
  while (text.size() > 3) {
    text.erase(text.begin() + 2);
    widths.Update(renderer, text);
    ExpectSameAsFresh(widths, renderer, text, "taken back");
  }
}

// Another font, size, spacing or trimming measures everything again.
TEST_F(TextPieceWidthsTest, AnotherRendererMeasuresTheWholeTextAgain) {
  const std::u16string text = u"Wavy jiffy\r\nfjords";
  const TdtpFontRenderer dejaVu = Renderer("DejaVu Sans", 0, true);
  TdtpFontRenderer larger = dejaVu;
  larger.SetSize(6);
  TdtpFontRenderer spaced = dejaVu;
  spaced.SetCharacterSpacing(0.2);
  TdtpFontRenderer untrimmed = dejaVu;
  untrimmed.SetTrimToInk(false);
  const std::vector<TdtpFontRenderer> others = {Renderer("Liberation Serif", 0, true), larger,
                                                spaced, untrimmed};
  for (const TdtpFontRenderer& other : others) {
    TTextPieceWidths widths(dejaVu, text);
    EXPECT_FALSE(widths.Measures(other));
    // The text is the same as before, so an update that compared only texts would keep the old
    // renderer's widths.
    widths.Update(other, text);
    EXPECT_TRUE(widths.Measures(other));
    ExpectSameAsFresh(widths, other, text, "another renderer");
  }
}

}  // namespace
