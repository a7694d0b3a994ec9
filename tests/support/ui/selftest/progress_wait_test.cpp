// The waits of the end-to-end cases follow the program's progress, not the clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "support/files.h"
#include "support/temp_dir.h"
#include "support/ui/progress_wait.h"
#include "test_application.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

// Thirty moves 100 ms apart take about 3 s, three times the stall of 1 s, yet the count differs at
// each look, so the wait goes on. The application must exist first, as the timer needs its event
// loop.
TEST(UntilDone, AStepThatKeepsMovingMayTakeLongerThanTheStall) {
  TestApplication();
  int moves = 0;
  QTimer mover;
  QObject::connect(&mover, &QTimer::timeout, [&] { ++moves; });
  mover.start(100);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(UntilDone([&] { return moves >= 30; }, [&] { return std::to_string(moves); }, 1s));
  EXPECT_GT(std::chrono::steady_clock::now() - started, 2s) << "longer than the stall";
}

// The wait should end at the first look past 1 s; the 5 s bound leaves room for a slow machine.
TEST(UntilDone, AStepThatStandsStillFailsAfterTheStall) {
  TestApplication();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(UntilDone([] { return false; }, [] { return std::string("still"); }, 1s));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(FolderBytes, GrowsWithTheFilesUnderTheFolder) {
  TempDir dir;
  // A folder that does not exist reads as 0 rather than as an error.
  EXPECT_EQ(FolderBytes(dir / "none"), "0");
  std::filesystem::create_directories(dir / "a");
  // 10 bytes one level down and 5 at the top make 15, which needs the walk to enter subfolders.
  WriteFileBytes(dir / "a" / "one.bin", std::string(10, 'x'));
  WriteFileBytes(dir / "two.bin", std::string(5, 'y'));
  EXPECT_EQ(FolderBytes(dir.path()), "15");
}

}  // namespace
}  // namespace testsupport
