// Language files: checked, and a window's texts shown in a language.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "foundation/lang/lang_file.h"
#include "foundation/lang/translated_windows.h"
#include "foundation/lang/translator.h"

namespace pbtool {
namespace {

// The position gives the language number: entry 0 is language 1, so ParseLanguage returns i + 1
// and Check prints kCodes[language - 1]. Both loops run to kLanguageCount, so the table needs a
// code for each language.
constexpr const char* kCodes[] = {"es", "ca", "pt", "fr", "it", "ge", "en"};

// Takes a code or a number: "fr" and "4" both give 4. The match is exact, so "FR" and "04" are
// usage errors.
int ParseLanguage(const std::string& text) {
  for (int i = 0; i < foundation::kLanguageCount; ++i)
    if (text == kCodes[i] || text == std::to_string(i + 1)) return i + 1;
  throw UsageError("unknown language \"" + text + "\"");
}

// Line breaks and tabs shown as the file writes them.
std::string Escaped(const std::string& text) {
  std::string shown;
  for (char c : text) {
    // The backslash is doubled as well, so that a backslash followed by n in a text can be told
    // from a line break.
    if (c == '\n')
      shown += "\\n";
    else if (c == '\t')
      shown += "\\t";
    else if (c == '\\')
      shown += "\\\\";
    else
      shown += c;
  }
  return shown;
}

void Check(const TInvocation& call) {
  const foundation::TLangFile file = foundation::TLangFile::Load(call.Operand(0));
  const std::vector<std::string> windows = file.Windows();
  // An empty or truncated file would leave every window untranslated.
  if (windows.empty()) throw std::runtime_error(call.Operand(0) + ": holds no window's texts");
  for (const std::string& window : windows)
    std::printf("%-24s %zu texts\n", window.c_str(), file.Section(window).size());
  // The languages the program may offer with this file: those of every translated window.
  std::string carried;
  for (int language = 1; language <= foundation::kLanguageCount; ++language)
    if (file.Carries(language, foundation::TranslatedWindows()))
      carried += std::string(carried.empty() ? "" : " ") + kCodes[language - 1];
  std::printf("languages of every window: %s\n", carried.c_str());
}

void Show(const TInvocation& call) {
  const std::string& fileName = call.Operand(0);
  const std::string& window = call.Operand(1);
  const int language = call.OperandCount() == 3 ? ParseLanguage(call.Operand(2)) : 1;
  // Loaded here for the window's keys and again by the translator for the texts; an unknown window
  // is refused before anything is printed.
  const foundation::TLangFile file = foundation::TLangFile::Load(fileName);
  if (file.Section(window).empty())
    throw std::runtime_error(fileName + ": no texts of the window " + window);
  foundation::TTranslator translator(window);
  translator.LoadFromFile(fileName);
  translator.SetActiveLanguage(language);
  for (const auto& [key, texts] : file.Section(window))
    std::printf("%s=%s\n", key.c_str(), Escaped(translator.GetText(key)).c_str());
}

}  // namespace

const TCommandGroup& LangGroup() {
  // The operand texts also set the accepted counts: "FILE WINDOW [LANGUAGE]" lets 2 or 3 through,
  // and Show takes language 1 when the third is left out.
  static const TCommandGroup group{
      "lang",
      "check a language file, show a window's texts in a language",
      false,
      {{"check", "FILE", "read a language file and show its windows and text counts", {}, Check},
       {"show",
        "FILE WINDOW [LANGUAGE]",
        "show the texts of a window in a language: 1 to 7 or es ca pt fr it ge en (es)",
        {},
        Show}}};
  return group;
}

}  // namespace pbtool
