#include "shell/start/start_page_plan.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(StartPagePlanTest, TheLanguageButtonsFollowTheEdition) {
  struct Case {
    const char* edition;
    bool spanish, catalan, portuguese, brand;
  };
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

TEST(StartPagePlanTest, TheLogoKeepsItsProportionsInsideItsBox) {
  struct Case {
    const char* name;
    TFitSize box, picture, fitted;
  };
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
  for (const TFitSize picture : {TFitSize{0, 10}, TFitSize{10, 0}})
    EXPECT_THROW(TStartPagePlan::FitLogo({100, 100}, picture), ELogoError);
}

TEST(StartPagePlanTest, TheLogoBoxIsSeventyPercentOfItsParent) {
  EXPECT_EQ(TStartPagePlan::LogoBox({1000, 615}), (TFitSize{700, 430}));
}

}  // namespace
}  // namespace shell
