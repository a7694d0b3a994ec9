/*
 * Looks up a window's texts in two tables, its own Spanish ones from the constructor and its
 * section of the language file. GetText tries them in a fixed order through Column, which treats
 * an empty text like a missing one.
 */
#include "foundation/lang/translator.h"

#include "foundation/settings/app_folders.h"

namespace foundation {
namespace {

const std::string* Column(const TWindowTexts& texts, std::string_view key, int language) {
  const auto found = texts.find(key);
  if (found == texts.end()) return nullptr;
  // Languages count from 1 and columns from 0; SetActiveLanguage keeps the index within the array.
  const std::string& text = found->second[language - 1];
  return text.empty() ? nullptr : &text;
}

}  // namespace

TTranslator::TTranslator(
    std::string window,
    std::initializer_list<std::pair<std::string_view, std::string_view>> ownTexts)
    : FWindow(std::move(window)) {
  for (const auto& [key, spanish] : ownTexts) FOwn[std::string(key)][0] = spanish;
}

void TTranslator::SetActiveLanguage(int language) {
  if (language >= 1 && language <= kLanguageCount) FActiveLanguage = language;
}

void TTranslator::LoadFromFile(const std::filesystem::path& fileName) {
  // Section refers into the temporary file object, so its texts are copied here before that object
  // is destroyed.
  FFile = TLangFile::Load(fileName).Section(FWindow);
  FLoaded = true;
}

std::string TTranslator::GetText(std::string_view key, std::string_view fallback) const {
  if (const std::string* text = Column(FFile, key, FActiveLanguage)) return *text;
  if (const std::string* text = Column(FOwn, key, 1)) return *text;
  if (const std::string* text = Column(FFile, key, 1)) return *text;
  return std::string(fallback);
}

std::filesystem::path LangFilePath() {
  return (TAppFolders::ExecutableDir() / ".." / "recursos" / "lang.sil").lexically_normal();
}

}  // namespace foundation
