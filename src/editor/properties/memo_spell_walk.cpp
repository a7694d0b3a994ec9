/*
 * Walks through a text box word by word, asks the checker about each word and lets the user's
 * answer decide where the walk continues. Run holds the position and CheckWord returns the next
 * one, with npos as the signal to stop.
 */
#include "editor/properties/memo_spell_walk.h"

#include "editor/spelling/spelling_words.h"
#include "engine/fonts/utf16_text.h"

namespace editor {
namespace {

struct TStopSpelling {
  ISpellChecker& Checker;
  ~TStopSpelling() { Checker.StopSpelling(); }
};

}  // namespace

void TMemoSpellWalk::Run(ISpellTextBox& box, TSpellingLanguage language) {
  // Created before StartSpelling, so the checker is stopped even when starting throws.
  const TStopSpelling stop{FChecker};
  FChecker.StartSpelling(language);
  size_t next = 0;
  while (next != std::u16string::npos) {
    // The text is read again for each word, because a replacement may have changed it and moved
    // everything behind it.
    const std::u16string text = box.Text();
    const TWordSpan word = NextWord(text, next);
    if (!word.Found()) break;
    box.Select(word.Start, word.Length);
    next = CheckWord(box, word.Start, text.substr(word.Start, word.Length));
  }
}

size_t TMemoSpellWalk::CheckWord(ISpellTextBox& box, size_t start, const std::u16string& word) {
  const std::string utf8 = engine::FromUtf16(word);
  std::vector<std::string> suggestions;
  if (FChecker.CheckSpelling(utf8, suggestions)) return start + word.size();
  std::string replacement;
  switch (FSuggestions.Ask(utf8, suggestions, replacement)) {
    case IWordSuggestions::TAnswer::Cancel:
      return std::u16string::npos;
    case IWordSuggestions::TAnswer::Replace:
      if (!replacement.empty()) {
        const std::u16string units = engine::ToUtf16(replacement);
        box.ReplaceSelection(units);
        // Continues behind the new text, so the replacement itself is not checked: a word at 4
        // replaced by five units continues at 9. An empty replacement leaves the word in place.
        return start + units.size();
      }
      break;
    case IWordSuggestions::TAnswer::Ignore:
      break;
  }
  return start + word.size();
}

}  // namespace editor
