/*
 * Drives timers by a clock moved by hand, so the tests need no real waiting. Advance runs the
 * handlers that fall due within the given span, and Now inside a handler gives the time of that
 * tick. What a handler throws goes to the installed exception reporter, not to the caller of
 * Advance.
 */
#include "platform/manual_timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/unhandled.h"

namespace platform {
namespace {

TEST(ManualTimer, StartsAsTheClassLibraryAndFiresEachInterval) {
  TManualTimers timers;
  auto t = timers.NewTimer();
  EXPECT_EQ(t->Interval(), 1000);
  EXPECT_TRUE(t->Enabled());
  std::vector<int64_t> fired;
  t->OnTimer = [&] { fired.push_back(timers.Now()); };
  t->SetInterval(100);
  // Ticks fall at 100, 200 and 300; the 50 left over still count, so 50 more reach 400.
  timers.Advance(350);
  EXPECT_EQ(fired, (std::vector<int64_t>{100, 200, 300}));
  timers.Advance(50);
  EXPECT_EQ(fired.size(), 4u);
}

TEST(ManualTimer, DisabledOrZeroIntervalNeverFiresAndChangesRestartTheCount) {
  TManualTimers timers;
  auto t = timers.NewTimer();
  int count = 0;
  t->OnTimer = [&] { ++count; };
  t->SetEnabled(false);
  timers.Advance(5000);
  EXPECT_EQ(count, 0);
  t->SetInterval(0);
  t->SetEnabled(true);
  timers.Advance(5000);
  EXPECT_EQ(count, 0);
  t->SetInterval(300);
  timers.Advance(200);
  t->SetInterval(250);  // counts from now again
  timers.Advance(200);
  // The change after 200 of 300 began a new count, so only 200 of 250 have passed and 50 more make
  // it fire.
  EXPECT_EQ(count, 0);
  timers.Advance(50);
  EXPECT_EQ(count, 1);
}

TEST(ManualTimer, TimersFireInTimeOrderAndMayStopOrFreeThemselves) {
  TManualTimers timers;
  std::vector<std::string> log;
  auto slow = timers.NewTimer();
  auto fast = timers.NewTimer();
  slow->SetInterval(150);
  fast->SetInterval(100);
  slow->OnTimer = [&] {
    log.push_back("slow");
    slow.reset();
  };
  fast->OnTimer = [&] {
    log.push_back("fast");
    if (log.size() > 3) fast->SetEnabled(false);
  };
  // Fast fires at 100, 200 and 300, slow once at 150, where it frees itself. The fourth entry
  // makes fast disable itself, so the remaining 700 add nothing.
  timers.Advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"fast", "slow", "fast", "fast"}));
  EXPECT_EQ(slow, nullptr);
}

TEST(ManualTimer, ErrorsOfTheHandlerAreReportedAndTheTimerGoesOn) {
  std::vector<std::string> reports;
  SetExceptionReporter([&](const std::string& where, const std::string& message) {
    reports.push_back(where + ": " + message);
  });
  TManualTimers timers;
  auto t = timers.NewTimer();
  t->SetInterval(10);
  int count = 0;
  t->OnTimer = [&] {
    ++count;
    throw std::runtime_error("tick failed");
  };
  timers.Advance(20);
  // The reporter refers to the local reports, so it is cleared before that vector goes.
  SetExceptionReporter({});
  EXPECT_EQ(count, 2);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "timer: tick failed");
}

TEST(ManualTimer, CreateTimerWorksWithoutAnInstalledFactory) {
  auto t = CreateTimer();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Interval(), 1000);
}

}  // namespace
}  // namespace platform
