/*
 * Checks how progress reports turn into a percentage, a text and a bar. The pure helpers
 * ProgressPercent and FormatCounts are tested alone; the fixture then attaches a recording view to
 * a facade, sends it reports by code and compares the title, range and position the view received.
 * Package reports and save reports number their codes separately, so the same code can show
 * different texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "editor/facade/application_facade.h"
#include "facade_fakes.h"

namespace {

using editor::ApplicationFacade;

TEST(ApplicationFacadeProgress, PercentIsDoneTimesHundredOverTotalIn64BitsCappedAt100) {
  // Totals of 0 or less count as 1, and results above 100 are cut to 100. Fractions are dropped: 2
  // * 100 / 3 gives 66. For kMax / 2 the product with 100 does not fit in 64 bits, yet the answer
  // must be right; as kMax is odd, its half is rounded down and the result is 49, not 50.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* name;
    int64_t done, total, percent;
  } cases[] = {
      {"half", 50, 100, 50},
      {"rounds down", 2, 3, 66},
      {"total 0 divides by 1", 0, 0, 0},
      {"total 0 with done 1 is capped", 1, 0, 100},
      {"negative total divides by 1", 0, -5, 0},
      {"done above total is capped", 150, 100, 100},
      {"beyond 32 bits", 3'000'000'000LL, 6'000'000'000LL, 50},
      {"done x 100 beyond 64 bits", kMax / 2, kMax, 49},
      {"all of the largest total", kMax, kMax, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplicationFacade::ProgressPercent(c.done, c.total), c.percent) << c.name;
}

TEST(ApplicationFacadeProgress, CountsFillTheFormatFromLeftToRight) {
  EXPECT_EQ(ApplicationFacade::FormatCounts("%d de %d", {3, 12}), "3 de 12");
  // With fewer counts than placeholders the remaining %d stays in the text; in the next case there
  // is no placeholder, so the count is dropped.
  EXPECT_EQ(ApplicationFacade::FormatCounts("%d de %d de %d", {1, 2}), "1 de 2 de %d");
  EXPECT_EQ(ApplicationFacade::FormatCounts("100%", {7}), "100%");
}

// One progress report and what the window then shows; unset fields stay untouched.
struct Shown {
  const char* name;
  uint8_t code;
  int64_t done, total;
  // An empty optional means that the report must not touch this part of the window, which differs
  // from setting it to 0 or to an empty text.
  std::optional<std::string> title;
  std::optional<int64_t> min, max, position;
};

class ApplicationFacadeReports : public ::testing::Test {
 protected:
  ApplicationFacadeReports() { Facade.SetProgressView(&View); }
  void Expect(const Shown& c) {
    EXPECT_EQ(View.Title, c.title) << c.name;
    EXPECT_EQ(View.Min, c.min) << c.name;
    EXPECT_EQ(View.Max, c.max) << c.name;
    EXPECT_EQ(View.Position, c.position) << c.name;
  }

  ApplicationFacade Facade;
  editortest::TRecordingProgress View;
};

TEST_F(ApplicationFacadeReports, PackageCodesShowTheirTextsAndBar) {
  // Code 0 sets a title without a bar, or with no pages just the position 100. Code 1 moves the
  // bar without a title, to done modulo total: 25 % 10 = 5; a total of 0 skips the modulo and
  // gives 4. For covers, 9 of 3 is capped at 100% in the text, while the position stays 9.
  const Shown cases[] = {
      {"page reading", 0, 3, 12, "Leyendo página 3 de 12", {}, {}, {}},
      {"page reading without pages", 0, 0, 0, {}, {}, {}, 100},
      {"bar alone, done modulo total", 1, 25, 10, {}, 0, 10, 5},
      {"bar alone without total", 1, 4, 0, {}, 0, 0, 4},
      {"project", 2, 1, 4, "Abriendo proyecto (25%)", 0, 4, 1},
      {"backgrounds", 8, 1, 2, "Leyendo fondos (50%)", 0, 2, 1},
      {"templates", 9, 0, 0, "Leyendo plantillas (0%)", 0, 0, 0},
      {"covers", 10, 9, 3, "Leyendo tapas (100%)", 0, 3, 9},
      {"template", 11, 1, 3, "Abriendo plantilla (33%)", 0, 3, 1},
      {"cliparts", 12, 3, 4, "Leyendo cliparts 75%)", 0, 4, 3},
      {"frames", 13, 1, 1, "Leyendo marcos 100%)", 0, 1, 1},
      {"shapes", 14, 1, 5, "Leyendo formas 20%)", 0, 5, 1},
      {"masks", 15, 2, 5, "Leyendo máscaras 40%)", 0, 5, 2},
      {"unknown code", 3, 1, 2, {}, {}, {}, {}},
      {"unknown code 16", 16, 1, 2, {}, {}, {}, {}},
  };
  for (const Shown& c : cases) {
    // Clears what the previous case left; the facade keeps its pointer, since the view is assigned
    // in place.
    View = {};
    // Starts as true so that the check below proves the call writes false into it.
    bool abort = true;
    Facade.PackageProgress(c.code, abort, c.done, c.total);
    EXPECT_FALSE(abort) << c.name;
    Expect(c);
  }
}

TEST_F(ApplicationFacadeReports, SaveCodesShowTheirTextsAndBar) {
  // For used images the total of 0 counts as 1 in the percentage, so 5 done is capped at 100%, but
  // the bar still gets the raw values 0 and 5. Completing shows no percentage: it resets the
  // position and leaves the range alone.
  const Shown cases[] = {
      {"analysis", 0, 1, 4, "Analizando proyecto (25%)", 0, 4, 1},
      {"preview", 4, 2, 4, "Creando vista previa (50%)", 0, 4, 2},
      {"unused images", 5, 3, 4, "Eliminado imágenes no usadas (75%)", 0, 4, 3},
      {"used images", 6, 5, 0, "Añadiendo imágenes usadas (100%)", 0, 0, 5},
      {"completing", 7, 3, 4, "Completando grabación del proyecto", {}, {}, 0},
      {"code 1 changes nothing", 1, 1, 2, {}, {}, {}, {}},
      {"code 2 changes nothing", 2, 1, 2, {}, {}, {}, {}},
      {"code 3 changes nothing", 3, 1, 2, {}, {}, {}, {}},
  };
  for (const Shown& c : cases) {
    View = {};
    Facade.SaveProgress(c.code, c.done, c.total);
    Expect(c);
  }
}

TEST_F(ApplicationFacadeReports, AProgressTextShowsTheWindow) {
  Facade.ShowProgressText("Guardando álbum");
  EXPECT_TRUE(View.Shown);
  EXPECT_EQ(View.Title, "Guardando álbum");
}

TEST(ApplicationFacadeLists, PictureExtensionsInTheirOrder) {
  // The order is part of the check, because vectors compare element by element.
  EXPECT_EQ(ApplicationFacade::GetImageExtensions(),
            (std::vector<std::string>{".PNG", ".JPG", ".BMP", ".TIF"}));
}

}  // namespace
