/*
 * Checks two decisions made at start-up: whether the screen is large enough, and which way leads
 * into the program. The second depends on edition and distributor, and for one combination on the
 * server's answer as well.
 */
#include "shell/startup/start_up_plan.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(StartUpPlanTest, ScreenCheck) {
  struct Case {
    int width, height;
    const char* text;  // nullptr: no message
  };
  // Both limits are inclusive, and one side below its limit is enough for the message, which
  // repeats the actual size.
  const Case cases[] = {
      {1024, 600, nullptr},
      {1920, 1080, nullptr},
      {1023, 768,
       "Esta aplicación debe ejecutarse con una resolución mínima \r\nde pantalla de 1024x600."
       "\r\nTu resolución es de 1023x768"},
      {1280, 599,
       "Esta aplicación debe ejecutarse con una resolución mínima \r\nde pantalla de 1024x600."
       "\r\nTu resolución es de 1280x599"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = TStartUpPlan::ScreenCheckText(c.width, c.height);
    if (c.text == nullptr)
      EXPECT_FALSE(text) << c.width << "x" << c.height;
    else
      EXPECT_EQ(text.value_or(""), c.text) << c.width << "x" << c.height;
  }
}

TEST(StartUpPlanTest, TheWayInByEditionDistributorAndServer) {
  using W = TStartUpPlan::TWayIn;
  struct Case {
    const char* edition;
    const char* distributor;
    bool online;
    bool probes;
    W way;
  };
  // Just QUIRN with 2051 probes the server, and its answer picks the login panel or the direct
  // way. MAZEK skips the splash under QUIRN alone, and the edition is matched with its case.
  const Case cases[] = {
      {"QUIRN", "2051", true, true, W::LoginPanel},
      {"QUIRN", "2051", false, true, W::Direct},
      {"QUIRN", "MAZEK", true, false, W::DirectWithoutSplash},
      {"QUIRN", "MAZEK", false, false, W::DirectWithoutSplash},
      {"", "2051", true, false, W::Direct},
      {"OTHER", "MAZEK", true, false, W::Direct},
      {"quirn", "2051", true, false, W::Direct},
  };
  for (const Case& c : cases) {
    const TStartUpPlan plan(c.edition, c.distributor);
    EXPECT_EQ(plan.ProbesFirst(), c.probes) << c.edition << "/" << c.distributor;
    EXPECT_EQ(plan.WayIn(c.online), c.way) << c.edition << "/" << c.distributor << "/" << c.online;
  }
}

}  // namespace
}  // namespace shell
