/*
 * Checks the spelling wrapper around Hunspell against installed dictionaries and against a small
 * one written into a temporary folder. A checker is built on a folder, started for one language,
 * asked about words and stopped again; a wrong word fills the list the caller passes in. Further
 * cases cover the mapping from list position to language and dictionary name, a start without a
 * dictionary, and a dictionary that isn't in UTF-8.
 */
#include "editor/spelling/hunspell_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/temp_dir.h"

namespace editor {
namespace {

const std::filesystem::path kDebianFolder = "/usr/share/hunspell";

// Hunspell takes the affix rules from the .aff file and the words from the .dic file, so one
// without the other doesn't count as installed.
bool Installed(TSpellingLanguage language) {
  const std::string base = (kDebianFolder / THunspellChecker::DictionaryName(language)).string();
  return std::filesystem::exists(base + ".aff") && std::filesystem::exists(base + ".dic");
}

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

TEST(HunspellChecker, DebiansDictionariesOfTheFiveLanguages) {
  struct TCase {
    TSpellingLanguage Language;
    const char* Right;
    const char* Wrong;
    const char* Suggested;
  };
  const TCase cases[] = {
      {TSpellingLanguage::Spanish, "año", "ortografia", "ortografía"},
      {TSpellingLanguage::English, "colour", "recieve", "receive"},
      {TSpellingLanguage::Catalan, "col·lecció", "colleccio", "col·lecció"},
      {TSpellingLanguage::Basque, "etxea", "etxeaa", "etxea"},
      {TSpellingLanguage::Galician, "cidade", "cidadee", "cidade"},
  };
  // One missing dictionary skips the whole test before any language is checked, so a partly
  // equipped machine reports a skip and not a failure.
  for (const TCase& c : cases)
    if (!Installed(c.Language))
      GTEST_SKIP() << "no dictionary " << THunspellChecker::DictionaryName(c.Language);
  THunspellChecker checker(kDebianFolder);
  for (const TCase& c : cases) {
    SCOPED_TRACE(THunspellChecker::DictionaryName(c.Language));
    checker.StartSpelling(c.Language);
    // The stale entry proves that a correct word empties the list instead of leaving the old
    // contents in it.
    std::vector<std::string> suggestions = {"stale"};
    EXPECT_TRUE(checker.CheckSpelling(c.Right, suggestions));
    EXPECT_TRUE(suggestions.empty());
    EXPECT_FALSE(checker.CheckSpelling(c.Wrong, suggestions));
    EXPECT_TRUE(Contains(suggestions, c.Suggested));
    checker.StopSpelling();
  }
}

TEST(HunspellChecker, TheListsLanguagesAndTheirDictionaries) {
  const char* expected[] = {"es_ES", "en_GB", "ca", "eu", "gl_ES"};
  for (int index = 0; index < 5; ++index)
    EXPECT_EQ(THunspellChecker::DictionaryName(SpellingLanguageOf(index)), expected[index]);
  // Positions 0 to 4 are the five languages; anything outside falls back to Spanish.
  for (const int outside : {-1, 5, 6})
    EXPECT_EQ(SpellingLanguageOf(outside), TSpellingLanguage::Spanish) << outside;
}

TEST(HunspellChecker, AMissingDictionaryCannotStart) {
  testsupport::TempDir dir;
  THunspellChecker checker(dir.path());
  // Caught by hand, so that the message can be searched for the name of the missing file.
  try {
    checker.StartSpelling(TSpellingLanguage::Galician);
    FAIL() << "started";
  } catch (const ESpellingUnavailable& e) {
    EXPECT_NE(std::string(e.what()).find("gl_ES.aff"), std::string::npos) << e.what();
  }
  std::vector<std::string> suggestions;
  EXPECT_TRUE(checker.CheckSpelling("xyzzy", suggestions)) << "nothing to check against";
}

// A dictionary in Latin-1, as older ones are: words go in and suggestions come out as UTF-8.
TEST(HunspellChecker, ADictionaryInItsOwnEncoding) {
  testsupport::TempDir dir;
  std::ofstream(dir / "es_ES.aff", std::ios::binary) << "SET ISO8859-1\nTRY a\xF1no\n";
  // The first line is the word count of the .dic format. Binary mode keeps the bytes as written,
  // and \xF1 is ñ in ISO 8859-1.
  std::ofstream(dir / "es_ES.dic", std::ios::binary) << "2\na\xF1o\nni\xF1o\n";
  THunspellChecker checker(dir.path());
  checker.StartSpelling(TSpellingLanguage::Spanish);
  std::vector<std::string> suggestions;
  EXPECT_TRUE(checker.CheckSpelling("año", suggestions));
  EXPECT_FALSE(checker.CheckSpelling("ano", suggestions));
  EXPECT_TRUE(Contains(suggestions, "año"));
  // Neither character exists in Latin-1, so the word can't be looked up; it passes as correct,
  // without suggestions.
  EXPECT_TRUE(checker.CheckSpelling("日本", suggestions)) << "a word the dictionary cannot hold";
  EXPECT_TRUE(suggestions.empty());
}

}  // namespace
}  // namespace editor
