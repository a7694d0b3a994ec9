// pbtool lang check FILE                    reads a language file; its windows and text counts
// pbtool lang show FILE WINDOW [LANGUAGE]   the texts of a window in a language (1 to 7 or a
//                                           code: es ca pt fr it ge en; Spanish by default)
#include <cstdio>
#include <string>

#include "commands.h"
#include "foundation/lang/lang_file.h"
#include "foundation/lang/translator.h"

namespace pbtool {
namespace {

constexpr const char* kCodes[] = {"es", "ca", "pt", "fr", "it", "ge", "en"};

int ParseLanguage(const std::string& text) {
  for (int i = 0; i < foundation::kLanguageCount; ++i)
    if (text == kCodes[i] || text == std::to_string(i + 1)) return i + 1;
  throw UsageError{"unknown language \"" + text + "\""};
}

// Line breaks and tabs shown as the file writes them.
std::string Escaped(const std::string& text) {
  std::string shown;
  for (char c : text) {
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

int Check(const Args& args) {
  if (args.size() != 2) throw UsageError{"lang check takes FILE"};
  const foundation::TLangFile file = foundation::TLangFile::Load(args[1]);
  for (const std::string& window : file.Windows())
    std::printf("%-24s %zu texts\n", window.c_str(), file.Section(window).size());
  return 0;
}

int Show(const Args& args) {
  if (args.size() != 3 && args.size() != 4) throw UsageError{"lang show takes FILE WINDOW"};
  const int language = args.size() == 4 ? ParseLanguage(args[3]) : 1;
  foundation::TTranslator translator(args[2]);
  translator.LoadFromFile(args[1]);
  translator.SetActiveLanguage(language);
  const foundation::TLangFile file = foundation::TLangFile::Load(args[1]);
  for (const auto& [key, texts] : file.Section(args[2]))
    std::printf("%s=%s\n", key.c_str(), Escaped(translator.GetText(key)).c_str());
  return 0;
}

}  // namespace

int RunLang(const Args& args) {
  if (args.empty()) throw UsageError{"lang needs check or show"};
  if (args[0] == "check") return Check(args);
  if (args[0] == "show") return Show(args);
  throw UsageError{"unknown lang command \"" + args[0] + "\""};
}

}  // namespace pbtool
