#include "editor/properties/memo_spell_walk.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>

#include "editor/spelling/hunspell_checker.h"
#include "engine/fonts/utf16_text.h"

namespace editor {
namespace {

// The memo's text box with its selection.
class TTextBox : public ISpellTextBox {
 public:
  explicit TTextBox(const std::string& text) : FText(engine::ToUtf16(text)) {}
  std::u16string Text() const override { return FText; }
  // Start and length count UTF-16 units, not bytes, so a letter such as "ñ" is one position. The
  // selected text is logged as UTF-8 to compare it with plain literals.
  void Select(size_t start, size_t length) override {
    FStart = start;
    FLength = length;
    Selected.push_back(engine::FromUtf16(FText.substr(start, length)));
  }
  void ReplaceSelection(const std::u16string& text) override {
    FText.replace(FStart, FLength, text);
    // The selection keeps its start and now spans the inserted text, whatever its length.
    FLength = text.size();
  }
  std::string Utf8() const { return engine::FromUtf16(FText); }

  std::vector<std::string> Selected;

 private:
  std::u16string FText;
  size_t FStart = 0, FLength = 0;
};

// The user at the suggestions window: each answer in turn, then "Ignorar".
class TScriptedSuggestions : public IWordSuggestions {
 public:
  struct TReply {
    TAnswer Answer;
    std::string Replacement;
  };
  TAnswer Ask(const std::string& word, const std::vector<std::string>& suggestions,
              std::string& replacement) override {
    Asked.push_back(word);
    Offered.push_back(suggestions);
    // An exhausted script ignores every further word, so a test lists only the answers that
    // matter.
    if (Replies.empty()) return TAnswer::Ignore;
    const TReply reply = Replies.front();
    Replies.pop_front();
    // The marker "*first" takes the first suggestion, for tests that do not fix the replacement
    // themselves. With no suggestions at() throws, which makes the test fail.
    replacement = reply.Replacement == "*first" ? suggestions.at(0) : reply.Replacement;
    return reply.Answer;
  }
  std::deque<TReply> Replies;
  std::vector<std::string> Asked;
  std::vector<std::vector<std::string>> Offered;
};

// A checker that knows the wrong words by heart and counts its starts and stops.
class TListChecker : public ISpellChecker {
 public:
  void StartSpelling(TSpellingLanguage language) override {
    // Throws before the language and the start are recorded, so a failed start is not counted in
    // Starts.
    if (FailStart) throw ESpellingUnavailable("sin diccionario");
    Language = language;
    ++Starts;
  }
  bool CheckSpelling(const std::string& word, std::vector<std::string>& suggestions) override {
    suggestions.clear();
    if (!Wrong.count(word)) return true;
    suggestions = {word + "x"};
    return false;
  }
  void StopSpelling() noexcept override { ++Stops; }

  std::set<std::string> Wrong;
  bool FailStart = false;
  TSpellingLanguage Language = TSpellingLanguage::Spanish;
  int Starts = 0, Stops = 0;
};

using TAnswer = IWordSuggestions::TAnswer;

TEST(MemoSpellWalk, ReplacesAMisspeltWordWithRealHunspell) {
  const std::filesystem::path folder = "/usr/share/hunspell";
  // This test depends on a dictionary installed on the machine and is skipped where there is none.
  if (!std::filesystem::exists(folder / "es_ES.dic")) GTEST_SKIP() << "no Spanish dictionary";
  THunspellChecker checker(folder);
  TScriptedSuggestions user;
  user.Replies = {{TAnswer::Replace, "*first"}};
  TTextBox box("Una casa con ortografia, en el año nuevo.");
  TMemoSpellWalk(checker, user).Run(box, TSpellingLanguage::Spanish);
  EXPECT_EQ(user.Asked, std::vector<std::string>{"ortografia"});
  ASSERT_FALSE(user.Offered.empty());
  EXPECT_EQ(user.Offered[0].at(0), "ortografía");
  EXPECT_EQ(box.Utf8(), "Una casa con ortografía, en el año nuevo.");
  // Every word is selected, the right ones too, and without its punctuation. The corrected word
  // does not appear, so the walk goes on behind the replacement.
  EXPECT_EQ(box.Selected, (std::vector<std::string>{"Una", "casa", "con", "ortografia", "en", "el",
                                                    "año", "nuevo"}));
}

// The second "mal" starts at 6, but at 7 once the first has become "bien". The walk must follow
// this shift, or it would select the wrong letters. In the second case "mal mal" is inserted and
// the user is still asked only twice, so inserted text is not checked.
TEST(MemoSpellWalk, TheAnswersOfTheSuggestionsWindow) {
  struct TCase {
    const char* Name;
    std::deque<TScriptedSuggestions::TReply> Replies;
    std::vector<std::string> Asked;
    const char* Result;
  };
  const TCase cases[] = {
      {"replace goes on after the replacement",
       {{TAnswer::Replace, "bien"}, {TAnswer::Replace, "otra"}},
       {"mal", "mal"},
       "bien y otra"},
      {"a replacement that is a wrong word is not checked again",
       {{TAnswer::Replace, "mal mal"}},
       {"mal", "mal"},
       "mal mal y mal"},
      {"ignore skips the word", {{TAnswer::Ignore, ""}}, {"mal", "mal"}, "mal y mal"},
      {"an empty replacement skips the word",
       {{TAnswer::Replace, ""}},
       {"mal", "mal"},
       "mal y mal"},
      {"cancel ends the walk", {{TAnswer::Cancel, ""}}, {"mal"}, "mal y mal"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TListChecker checker;
    checker.Wrong = {"mal"};
    TScriptedSuggestions user;
    // Copied because the script is used up as it is answered, while the cases are constant.
    user.Replies = c.Replies;
    TTextBox box("mal y mal");
    TMemoSpellWalk(checker, user).Run(box, TSpellingLanguage::Catalan);
    EXPECT_EQ(user.Asked, c.Asked);
    EXPECT_EQ(box.Utf8(), c.Result);
    EXPECT_EQ(checker.Language, TSpellingLanguage::Catalan);
    EXPECT_EQ(checker.Starts, 1);
    // The checker is stopped exactly once in each case, including the one where the user cancels
    // halfway.
    EXPECT_EQ(checker.Stops, 1);
  }
}

TEST(MemoSpellWalk, ACheckerThatCannotStartLeavesTheTextAndStops) {
  TListChecker checker;
  checker.FailStart = true;
  TScriptedSuggestions user;
  TTextBox box("mal");
  EXPECT_THROW(TMemoSpellWalk(checker, user).Run(box, TSpellingLanguage::Spanish),
               ESpellingUnavailable);
  EXPECT_EQ(box.Utf8(), "mal");
  EXPECT_TRUE(box.Selected.empty());
  // Stop is called even though the start threw, so an implementation must cope with being stopped
  // without having started.
  EXPECT_EQ(checker.Stops, 1);
}

TEST(MemoSpellWalk, WordsWithLettersBeyondLatin1StayWhole) {
  TListChecker checker;
  // These words would turn up if "año" were cut at the "ñ" or lost its tilde. Since they count as
  // wrong, the user would then be asked about them.
  checker.Wrong = {"ano", "a", "o"};
  TScriptedSuggestions user;
  TTextBox box("año Àrea");
  TMemoSpellWalk(checker, user).Run(box, TSpellingLanguage::Spanish);
  EXPECT_EQ(box.Selected, (std::vector<std::string>{"año", "Àrea"}));
  EXPECT_TRUE(user.Asked.empty());
}

}  // namespace
}  // namespace editor
