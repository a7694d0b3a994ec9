#pragma once

#include <string>
#include <string_view>

#include "foundation/lang/translator.h"
#include "foundation/util/singleton.h"

namespace foundation {

// What every window shares apart from the skin: the user-interface language and the data
// module's own texts (the progress messages of reading and saving projects). The skin is the
// window layer's (TSkinDataLoader).
class TDataModule1 : public TSingleton {
 public:
  // Runs DataModuleCreate.
  TDataModule1();

  static TDataModule1& GetInstance();

  // Loads the language file when present, and picks LangIndex from the edition of connect.cfg
  // and the user's language.
  void DataModuleCreate();

  // The two-letter code of LangIndex ("es", "ca", "pt", "fr", "it", "ge", "en"); an index
  // outside 1 to 7 leaves code unchanged.
  void GetLangCode(std::string& code) const;

  // The language index for an edition ([IDS] idProd) and a primary language id of the Windows
  // numbering (Catalan 3, German 7, English 9, French 12, Italian 16, Portuguese 22).
  static int LanguageForEdition(std::string_view edition, int primaryLanguage);

  // The Windows primary language id of the user's locale (LC_ALL, LC_MESSAGES, LANG); 0 when
  // none is set or the language is unknown.
  static int UserPrimaryLanguage();

  // A tab font size scaled so the tabs keep their size on a screen of the given pixels per
  // inch: size x 96 / ppi, rounded half to even.
  static int ScaleFontSize(int size, int pixelsPerInch);

  // The user-interface language, 1 to 7 (table of GetLangCode); written by the start page.
  int LangIndex = 1;

  TTranslator siLang_Splash;
};

}  // namespace foundation
