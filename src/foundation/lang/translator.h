#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/lang/lang_file.h"

namespace foundation {

// The texts of one window in the seven languages: the window's own (Spanish) texts, overlaid by
// the window's section of the language file once loaded. A text missing in the active language
// falls back to the window's own.
class TTranslator {
 public:
  explicit TTranslator(
      std::string window,
      std::initializer_list<std::pair<std::string_view, std::string_view>> ownTexts = {});

  const std::string& Window() const { return FWindow; }

  // 1 (Spanish) to kLanguageCount; other values are ignored.
  int ActiveLanguage() const { return FActiveLanguage; }
  void SetActiveLanguage(int language);

  // Takes the window's section of the file. Raises ELangFileError and keeps the texts it had.
  void LoadFromFile(const std::filesystem::path& fileName);
  bool Loaded() const { return FLoaded; }

  // The text of the key in the active language: the file's, else the window's own, else the
  // file's Spanish one, else fallback.
  std::string GetText(std::string_view key, std::string_view fallback = {}) const;

 private:
  std::string FWindow;
  TWindowTexts FOwn;
  TWindowTexts FFile;
  int FActiveLanguage = 1;
  bool FLoaded = false;
};

// "../recursos/lang.sil" beside the executable's folder.
std::filesystem::path LangFilePath();

}  // namespace foundation
