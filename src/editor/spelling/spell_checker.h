#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace editor {

// The spelling service cannot check in the language asked (its dictionary is missing, say).
class ESpellingUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The languages of the memo's language list, in its order.
enum class TSpellingLanguage { Spanish, English, Catalan, Basque, Galician };

// The language of an index of that list; one outside it (a translation's further entry) is
// checked in Spanish.
inline TSpellingLanguage SpellingLanguageOf(int index) {
  return index >= 0 && index <= static_cast<int>(TSpellingLanguage::Galician)
             ? static_cast<TSpellingLanguage>(index)
             : TSpellingLanguage::Spanish;
}

// Checks single words in one language, from StartSpelling to StopSpelling.
class ISpellChecker {
 public:
  virtual ~ISpellChecker() = default;
  // Raises ESpellingUnavailable with the reason.
  virtual void StartSpelling(TSpellingLanguage language) = 0;
  // True when the word is spelt right; otherwise false, with the suggestions best first (there
  // may be none). A word the service cannot check counts as right.
  virtual bool CheckSpelling(const std::string& word, std::vector<std::string>& suggestions) = 0;
  // Never raises.
  virtual void StopSpelling() noexcept = 0;
};

}  // namespace editor
