/*
 * Checks the parsing of tab-separated language files and the lookup of window texts in the active
 * language. Parse turns text into sections of keys, each with seven language columns, and names
 * the line of an error; a translator lays one window's section over the texts it was built with.
 * The last test reads the sample installation's real file, so edits to that file can fail here.
 */
#include "foundation/lang/lang_file.h"

#include <gtest/gtest.h>

#include "foundation/lang/translator.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

TEST(LangFile, ParsesSectionsKeysColumnsAndEscapes) {
  // The input mixes a byte order mark, a comment, a blank line and both line endings. IDS_1 comes
  // twice in TWin, and the first one is kept.
  const TLangFile file = TLangFile::Parse(
      "\xEF\xBB\xBF; comment\r\n\r\n[TWin]\r\nIDS_1\tHola\tHola cat\t\tBonjour\r\n"
      "LPagar\tUna\\nDos\\t\\\\\r\nIDS_1\tsecond\r\n[Other]\nKey\tCaf\xE9\n");
  const TWindowTexts& win = file.Section("TWin");
  ASSERT_EQ(win.size(), 2u);
  // An empty column keeps its place, so Bonjour stays fourth, and the columns the line lacks are
  // filled with empty texts.
  EXPECT_EQ(win.at("IDS_1"), (TLanguageTexts{"Hola", "Hola cat", "", "Bonjour", "", "", ""}));
  EXPECT_EQ(win.at("LPagar")[0], "Una\nDos\t\\");
  // The single byte E9 in the file comes out as the UTF-8 letter.
  EXPECT_EQ(file.Section("Other").at("Key")[0], "Café");
  EXPECT_TRUE(file.Section("Missing").empty());
}

// Lines count from 1. The third case has eight texts, a to h, one more than the columns hold.
TEST(LangFile, MalformedLinesRaiseWithTheLineNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"IDS_1\tHola\n", "lang.sil line 1: text before the first section"},
      {"[W]\n[bad\n", "lang.sil line 2: bad section line"},
      {"[W]\nK\ta\tb\tc\td\te\tf\tg\th\n", "lang.sil line 2: more than seven texts"},
      {"[W]\n\tHola\n", "lang.sil line 2: empty key"},
      {"[W]\nK\tmal\\x\n", "lang.sil line 2: unknown escape in a text"},
  };
  for (const auto& [text, message] : cases) {
    try {
      TLangFile::Parse(text);
      ADD_FAILURE() << text;
    } catch (const ELangFileError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  EXPECT_THROW(TLangFile::Load("/nonexistent/lang.sil"), ELangFileError);
}

TEST(Translator, FileTextsOverlayTheWindowsOwnInTheActiveLanguage) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "lang.sil",
                              "[TWin]\nIDS_1\tUno\tU\nBOk\tAceptar\tAcceptar\tAceitar\n");
  TTranslator translator("TWin", {{"IDS_1", "Uno"}, {"IDS_2", "Dos"}});
  // Languages count from 1, so 2 selects the second column; before a file is loaded the window's
  // own text is given.
  translator.SetActiveLanguage(2);
  EXPECT_EQ(translator.GetText("IDS_1"), "Uno");
  translator.LoadFromFile(dir / "lang.sil");
  EXPECT_EQ(translator.GetText("IDS_1"), "U");
  EXPECT_EQ(translator.GetText("IDS_2"), "Dos");
  EXPECT_EQ(translator.GetText("BOk"), "Acceptar");
  EXPECT_EQ(translator.GetText("Nothing", "fallback"), "fallback");
  // BOk has only three columns filled, so language 7 falls back to the first.
  translator.SetActiveLanguage(7);
  EXPECT_EQ(translator.GetText("BOk"), "Aceptar") << "untranslated gives the own text";
  // 8 is out of range: the call is ignored and the language stays 7.
  translator.SetActiveLanguage(8);
  EXPECT_EQ(translator.ActiveLanguage(), 7);
}

TEST(Translator, BadFileKeepsTheTextsItHad) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "good.sil", "[TWin]\nK\tA\tB\n");
  testsupport::WriteFileBytes(dir / "bad.sil", "K\tA\n");
  TTranslator translator("TWin");
  translator.SetActiveLanguage(2);
  translator.LoadFromFile(dir / "good.sil");
  // The bad file raises at its first line, and the texts of good.sil must survive that.
  EXPECT_THROW(translator.LoadFromFile(dir / "bad.sil"), ELangFileError);
  EXPECT_EQ(translator.GetText("K"), "B");
}

}  // namespace
}  // namespace foundation

namespace foundation {
namespace {

// The sample installation's file reads and speaks Catalan for the data module's texts.
TEST(LangFile, SampleInstallationFileReads) {
  const TLangFile file =
      TLangFile::Load(std::filesystem::path(PB_SOURCE_DIR) / "resources/recursos/lang.sil");
  // The exact count pins the section: adding or removing a key in lang.sil means changing it here.
  EXPECT_EQ(file.Section("TDataModule1").size(), 18u);
  EXPECT_EQ(file.Section("TDataModule1").at("IDS_17")[1], "Afegint imatges utilitzades (");
  EXPECT_EQ(file.Section("TFrmAlertMarges").at("BOk")[2], "Aceitar");
  const std::string notice = file.Section("TFrameExceptionDlg").at("LPagar")[0];
  EXPECT_TRUE(notice.starts_with("Se ha producido un error grave.\n\n"));
  EXPECT_TRUE(notice.ends_with("\n\n\n\n\n\nLa aplicación debe cerrarse.\n"));
}

}  // namespace
}  // namespace foundation
