#pragma once

#include <string>
#include <vector>

#include "editor/spelling/spell_checker.h"

namespace editor {

// The memo's text box as the spelling walk reads and changes it; positions and lengths count
// UTF-16 units.
class ISpellTextBox {
 public:
  virtual ~ISpellTextBox() = default;
  virtual std::u16string Text() const = 0;
  virtual void Select(size_t start, size_t length) = 0;
  virtual void ReplaceSelection(const std::u16string& text) = 0;
};

// The suggestions window: the word, its suggestions with the first chosen, and the user's
// answer.
class IWordSuggestions {
 public:
  enum class TAnswer { Replace, Ignore, Cancel };
  virtual ~IWordSuggestions() = default;
  // replacement: what "Reemplazar por:" held; empty after "Ignorar".
  virtual TAnswer Ask(const std::string& word, const std::vector<std::string>& suggestions,
                      std::string& replacement) = 0;
};

// "Iniciar corrector": checks the memo's words from the start, selecting each, and lets the
// user replace or ignore each misspelt one, or stop.
class TMemoSpellWalk {
 public:
  TMemoSpellWalk(ISpellChecker& checker, IWordSuggestions& suggestions)
      : FChecker(checker), FSuggestions(suggestions) {}

  // Raises ESpellingUnavailable, with the text box untouched, when the checker cannot start.
  // The checker is stopped in every case.
  void Run(ISpellTextBox& box, TSpellingLanguage language);

 private:
  // Where the walk goes on after the word; npos ends it.
  size_t CheckWord(ISpellTextBox& box, size_t start, const std::u16string& word);

  ISpellChecker& FChecker;
  IWordSuggestions& FSuggestions;
};

}  // namespace editor
