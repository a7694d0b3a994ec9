/*
 * Tests how text is cut into words for spelling, by asking for one word after another until none
 * is found, and which single characters count as separators.
 */
#include "editor/spelling/spelling_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fonts/utf16_text.h"

namespace editor {
namespace {

// The words of a text, as the spelling walk meets them.
std::vector<std::string> Words(const std::string& text) {
  const std::u16string units = engine::ToUtf16(text);
  std::vector<std::string> words;
  // Spans count UTF-16 units, and each search resumes at the end of the last word. In "p2p" the
  // second search starts at 1, passes over the digit and finds the word at 2.
  for (TWordSpan w = NextWord(units, 0); w.Found(); w = NextWord(units, w.Start + w.Length))
    words.push_back(engine::FromUtf16(std::u16string_view(units).substr(w.Start, w.Length)));
  return words;
}

TEST(SpellingWords, WordsAreRunsOfUnicodeLetters) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Words;
  };
  // The combining tilde U+0303 stays inside its word, and U+1D400, a surrogate pair in UTF-16,
  // counts as a letter.
  const TCase cases[] = {
      {"año", {"año"}},
      {"Àrea", {"Àrea"}},
      {"col·lecció, Ñandú", {"col·lecció", "Ñandú"}},
      {"  dos\r\nlíneas  ", {"dos", "líneas"}},
      {"p2p 3,14 l'hora", {"p", "p", "l", "hora"}},
      {"αβγ и ж", {"αβγ", "и", "ж"}},
      {"an\u0303o", {"an\u0303o"}},
      {"\U0001D400b c", {"\U0001D400b", "c"}},
      {"¡¿!?", {}},
      {"", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Words(c.Text), c.Words) << c.Text;
}

TEST(SpellingWords, SeparatorsAreWhatIsNoLetter) {
  for (const char32_t letter : {U'a', U'Z', U'ñ', U'Ç', U'\u00B7', U'ł'})
    EXPECT_FALSE(IsWordSeparator(letter)) << static_cast<unsigned>(letter);
  for (const char32_t other : {U' ', U'1', U'\'', U'\u2019', U'-', U'\n', U'\u00A0'})
    EXPECT_TRUE(IsWordSeparator(other)) << static_cast<unsigned>(other);
}

}  // namespace
}  // namespace editor
