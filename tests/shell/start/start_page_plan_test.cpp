/*
 * Checks what the start page shows: its language and brand buttons, and the size of its logo. The
 * buttons come in two steps: ButtonsForEdition gives the set of an edition, and
 * OnlyCarriedLanguages then takes away the languages that the translation file lacks. The logo is
 * sized by LogoBox from the parent and by FitLogo inside a box.
 */
#include "shell/start/start_page_plan.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/lang/translated_windows.h"

namespace shell {
namespace {

TEST(StartPagePlanTest, TheLanguageButtonsFollowTheEdition) {
  struct Case {
    const char* edition;
    bool spanish, catalan, portuguese, brand;
  };
  // An unknown or empty edition gets no buttons at all.
  const Case cases[] = {
      {"QUIRN", true, true, true, true},
      {"TOVEL", true, true, false, false},
      {"OTHER", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    const TEditionButtons buttons = TStartPagePlan::ButtonsForEdition(c.edition);
    EXPECT_EQ(buttons.Spanish, c.spanish) << c.edition;
    EXPECT_EQ(buttons.Catalan, c.catalan) << c.edition;
    EXPECT_EQ(buttons.Portuguese, c.portuguese) << c.edition;
    EXPECT_EQ(buttons.Brand, c.brand) << c.edition;
  }
}

// A language button only for a language that every translated window has; Spanish only beside
// another one.
TEST(StartPagePlanTest, OnlyTheLanguagesTheFileCarriesForEveryWindowAreOffered) {
  // Builds a file with one section per translated window. The columns after the key are Spanish,
  // Catalan and Portuguese, and an empty column means that the language is missing there.
  const auto file = [](bool catalan, bool portuguese, bool everyWindow) {
    std::string text;
    for (const std::string_view window : foundation::TranslatedWindows()) {
      // Leaving out a single window is enough to withdraw both languages, and Spanish with them.
      if (!everyWindow && window == "TfrmSendAlbum") continue;
      text += "[" + std::string(window) + "]\nCaption\tTítulo\t" + (catalan ? "Títol" : "") + "\t" +
              (portuguese ? "Título" : "") + "\n";
    }
    return foundation::TLangFile::Parse(text);
  };
  struct Case {
    const char* name;
    std::optional<foundation::TLangFile> file;
    bool spanish, catalan, portuguese;
  };
  const Case cases[] = {
      {"no file", std::nullopt, false, false, false},
      {"both, every window", file(true, true, true), true, true, true},
      {"Catalan only", file(true, false, true), true, true, false},
      {"Portuguese only", file(false, true, true), true, false, true},
      {"neither", file(false, false, true), false, false, false},
      {"a window missing", file(true, true, false), false, false, false},
  };
  for (const Case& c : cases) {
    // Starts from the edition with all four buttons, so a button that is off was removed by the
    // file. No file is passed as a null pointer.
    const TEditionButtons buttons = TStartPagePlan::OnlyCarriedLanguages(
        TStartPagePlan::ButtonsForEdition("QUIRN"), c.file ? &*c.file : nullptr);
    EXPECT_EQ(buttons.Spanish, c.spanish) << c.name;
    EXPECT_EQ(buttons.Catalan, c.catalan) << c.name;
    EXPECT_EQ(buttons.Portuguese, c.portuguese) << c.name;
    EXPECT_TRUE(buttons.Brand) << c.name << ": the brand site is no language";
  }
  // The file of case 1 has Portuguese in each window, but TOVEL does not offer it: this step
  // removes buttons and never adds one.
  EXPECT_FALSE(TStartPagePlan::OnlyCarriedLanguages(TStartPagePlan::ButtonsForEdition("TOVEL"),
                                                    &*cases[1].file)
                   .Portuguese)
      << "the edition decides first";
}

TEST(StartPagePlanTest, TheLogoKeepsItsProportionsInsideItsBox) {
  struct Case {
    const char* name;
    TFitSize box, picture, fitted;
  };
  // The smaller of the two scales applies, also for enlarging: 50x50 grows to 300x300. In the last
  // case 2x1 becomes 5 wide and 2.5 high, which rounds to 2.
  const Case cases[] = {
      {"landscape, width bound", {400, 300}, {800, 200}, {400, 100}},
      {"landscape, height bound", {400, 100}, {800, 400}, {200, 100}},
      {"portrait, height bound", {400, 300}, {100, 200}, {150, 300}},
      {"portrait, width bound", {100, 300}, {200, 300}, {100, 150}},
      {"square", {400, 300}, {50, 50}, {300, 300}},
      {"half rounds to even", {5, 100}, {2, 1}, {5, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TStartPagePlan::FitLogo(c.box, c.picture), c.fitted) << c.name;
}

TEST(StartPagePlanTest, ALogoWithoutWidthOrHeightIsRefused) {
  // Either side being zero would leave no proportion to keep, so both are tried.
  for (const TFitSize picture : {TFitSize{0, 10}, TFitSize{10, 0}})
    EXPECT_THROW(TStartPagePlan::FitLogo({100, 100}, picture), ELogoError);
}

TEST(StartPagePlanTest, TheLogoBoxIsSeventyPercentOfItsParent) {
  // 70 % of 615 is 430.5, which has to come out as 430.
  EXPECT_EQ(TStartPagePlan::LogoBox({1000, 615}), (TFitSize{700, 430}));
}

}  // namespace
}  // namespace shell
