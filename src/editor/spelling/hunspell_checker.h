#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/spelling/spell_checker.h"

class Hunspell;

namespace editor {

// Spelling through Hunspell inside the program, with the dictionaries of one folder
// ("es_ES", "en_GB", "ca", "eu", "gl_ES": an ".aff" and a ".dic" each). Words travel as UTF-8
// and are converted to the dictionary's own encoding and back.
class THunspellChecker : public ISpellChecker {
 public:
  explicit THunspellChecker(std::filesystem::path folder);
  ~THunspellChecker() override;
  THunspellChecker(const THunspellChecker&) = delete;
  THunspellChecker& operator=(const THunspellChecker&) = delete;

  // The dictionary's name without extension.
  static std::string DictionaryName(TSpellingLanguage language);

  void StartSpelling(TSpellingLanguage language) override;
  bool CheckSpelling(const std::string& word, std::vector<std::string>& suggestions) override;
  void StopSpelling() noexcept override;

 private:
  std::filesystem::path FFolder;
  std::unique_ptr<Hunspell> FHunspell;
  std::string FEncoding;
};

}  // namespace editor
