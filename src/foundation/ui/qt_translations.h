#pragma once

#include <string>
#include <vector>

class QTranslator;

namespace foundation {

// Qt's own texts (the file dialogs' "Buscar en", the message boxes' buttons) in the program's
// language: the Qt translations Debian installs (qt6-translations-l10n) for the language code
// of TDataModule1 ("es", "ca", "pt", "fr", "it", "ge", "en"). Unit-wide, on the Qt thread.
//
//   TQtTranslations::Follow("ca");  // after the language changes
class TQtTranslations {
 public:
  // Puts the translation of that language in place of the one before; English, or a language
  // without a file, leaves Qt's own English texts. False when no file was found for it.
  static bool Follow(const std::string& languageCode);
  // The locale names of Qt's files for a language code, the one that prevails last: "ge" is
  // German ("de"); Portuguese the European, with the Brazilian for what it leaves untranslated.
  static std::vector<std::string> LocalesOf(const std::string& languageCode);
};

}  // namespace foundation
