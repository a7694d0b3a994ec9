/*
 * Checks how TDataModule1 picks the interface language from the edition and the user's language,
 * and what then depends on that choice. The static rules are tested with plain values. The other
 * tests build a module inside a TestInstallation, and since construction reads the files and the
 * locale, both must be in place before the module is created.
 */
#include "foundation/settings/data_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "../installation_fixture.h"
#include "support/files.h"

namespace foundation {
namespace {

TEST(DataModule, LanguageFollowsTheEditionAndTheUsersLanguage) {
  struct Case {
    const char* edition;
    int language;
    int index;
  };
  // The expected index counts from 1 in the list of codes tested below. The edition matters as
  // much as the language: 3 gives index 2 under QUIRN and TOVEL, but 1 with no edition.
  const Case cases[] = {
      {"QUIRN", 7, 6},  {"QUIRN", 10, 1}, {"QUIRN", 45, 1}, {"QUIRN", 3, 2},
      {"QUIRN", 22, 3}, {"QUIRN", 12, 4}, {"QUIRN", 16, 5}, {"QUIRN", 9, 7},
      {"TOVEL", 9, 1},  {"TOVEL", 3, 2},  {"", 3, 1},       {"OTHER", 7, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TDataModule1::LanguageForEdition(c.edition, c.language), c.index)
        << c.edition << " " << c.language;
}

TEST(DataModule, CodesOfTheSevenLanguages) {
  TestInstallation installation;
  TDataModule1 module;
  const char* codes[] = {"es", "ca", "pt", "fr", "it", "ge", "en"};
  for (int i = 1; i <= 7; ++i) {
    module.LangIndex = i;
    std::string code;
    module.GetLangCode(code);
    EXPECT_EQ(code, codes[i - 1]);
  }
  // An index past the last language leaves the caller's string untouched, so "xx" survives.
  module.LangIndex = 8;
  std::string code = "xx";
  module.GetLangCode(code);
  EXPECT_EQ(code, "xx");
}

TEST(DataModule, ScalesTabFontsToTheScreen) {
  // The size shrinks as the screen's resolution grows: 10 * 96 / 120 = 8.
  EXPECT_EQ(TDataModule1::ScaleFontSize(10, 120), 8);
  EXPECT_EQ(TDataModule1::ScaleFontSize(10, 96), 10);
  EXPECT_EQ(TDataModule1::ScaleFontSize(5, 192), 2);  // 2.5 rounds to even
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string at once, because setenv may invalidate the pointer
    // that getenv returned.
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataModule, CreationPicksTheLanguageAndLoadsTheLanguageFile) {
  TestInstallation installation;
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg", "[IDS]\r\nidProd=QUIRN\r\n");
  // The texts after the key are separated by tabs and the second belongs to index 2. IDS_4 has no
  // row here and still gives its Spanish text.
  testsupport::WriteFileBytes(installation.Bin() / "../recursos/lang.sil",
                              "[TDataModule1]\nIDS_6\tAbriendo proyecto (\tObrint projecte (\n");
  ScopedEnv all("LC_ALL", "ca_ES.UTF-8");
  TDataModule1 module;
  EXPECT_EQ(module.LangIndex, 2);
  EXPECT_EQ(module.siLang_Splash.GetText("IDS_6"), "Obrint projecte (");
  EXPECT_EQ(module.siLang_Splash.GetText("IDS_4"), "Leyendo página ");
}

TEST(DataModule, MissingConnectFileGivesSpanish) {
  TestInstallation installation;
  // Under QUIRN language 7 would give index 6, so the 1 below comes from the missing edition.
  ScopedEnv all("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(TDataModule1::UserPrimaryLanguage(), 7);
  EXPECT_EQ(TDataModule1().LangIndex, 1);
}

}  // namespace
}  // namespace foundation
