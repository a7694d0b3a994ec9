/*
 * Runs a TShellNotify against a made-up mounts table and a temporary folder, and compares the
 * events it reports with their paths. A test changes the table or the folder, then calls
 * Reports(), which pumps the notifier and hands over what the callback gathered since the last
 * call. The notifier must be active before a change for that change to count.
 */
#include "sources/explorer/shell_notify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;
using E = TShellNotifyEvent;
using TReport = std::tuple<E, std::string, std::string>;

class ShellNotifyTest : public ::testing::Test {
 protected:
  // The notifier is built with the table's path before the table exists; the file only has to be
  // there by the time a test activates it.
  ShellNotifyTest() {
    fs::create_directories(dir_ / "proc");
    WriteTable("/dev/sda1 / ext4 rw 0 0\n");
    fs::create_directories(dir_ / "watched");
    notify_.OnNotify = [this](TShellNotify&, E event, const std::string& p1,
                              const std::string& p2) { reports_.emplace_back(event, p1, p2); };
  }
  void WriteTable(const std::string& lines) { testsupport::WriteFileBytes(Table(), lines); }
  fs::path Table() const { return dir_ / "proc" / "mounts"; }
  std::string Watched(const std::string& name = {}) const {
    return name.empty() ? (dir_ / "watched").string() : (dir_ / "watched" / name).string();
  }
  // What the notifier reports once the change has arrived.
  std::vector<TReport> Reports() {
    // Goes on while WaitAndProcess returns true, so a change that arrives in several pieces ends
    // in one batch; 20 rounds are the limit.
    for (int i = 0; i < 20 && notify_.WaitAndProcess(100);) ++i;
    return std::exchange(reports_, {});
  }

  testsupport::TempDir dir_;
  TShellNotify notify_{dir_ / "proc" / "mounts"};
  std::vector<TReport> reports_;
};

TEST_F(ShellNotifyTest, TellsOfDrivesAndDiscsComingAndGoing) {
  notify_.SetActive(true);
  // Mount tables write a space as \040, and the report must give the path with the real space.
  WriteTable("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/u/MI\\040USB vfat rw 0 0\n");
  EXPECT_EQ(Reports(), (std::vector<TReport>{{E::neDriveAdd, "/media/u/MI USB", ""}}));
  // One rewrite takes the USB drive away and brings a disc, and the removal is expected first. The
  // iso9660 entry counts as a medium, not as a drive.
  WriteTable("/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/u/DVD iso9660 ro 0 0\n");
  EXPECT_EQ(Reports(), (std::vector<TReport>{{E::neDriveRemoved, "/media/u/MI USB", ""},
                                             {E::neMediaInserted, "/media/u/DVD", ""}}));
  // The new proc entry must give no event, only the lost disc does.
  WriteTable("/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n");
  EXPECT_EQ(Reports(), (std::vector<TReport>{{E::neMediaRemoved, "/media/u/DVD", ""}}));
}

TEST_F(ShellNotifyTest, TellsOfChangesInTheWatchedFolders) {
  notify_.SetPathList({Watched()});
  notify_.SetActive(true);
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<TReport> expected;
  };
  // The steps build on each other and cannot be reordered: b.jpg exists only after the rename, and
  // fs::remove deletes the watched folder only once it is empty.
  const std::vector<Step> steps = {
      {"folder made",
       [&] { fs::create_directory(Watched("sub")); },
       {{E::neMkDir, Watched("sub"), ""}}},
      {"file written",
       [&] { testsupport::WriteFileBytes(Watched("a.jpg"), "x"); },
       {{E::neCreate, Watched("a.jpg"), ""}, {E::neUpdateItem, Watched("a.jpg"), ""}}},
      {"file renamed",
       [&] { fs::rename(Watched("a.jpg"), Watched("b.jpg")); },
       {{E::neRenameItem, Watched("a.jpg"), Watched("b.jpg")}}},
      {"file moved out",
       [&] { fs::rename(Watched("b.jpg"), dir_ / "b.jpg"); },
       {{E::neDelete, Watched("b.jpg"), ""}}},
      {"folder removed", [&] { fs::remove(Watched("sub")); }, {{E::neRmDir, Watched("sub"), ""}}},
      {"watched folder removed", [&] { fs::remove(Watched()); }, {{E::neRmDir, Watched(), ""}}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(Reports(), step.expected) << step.name;
  }
}

TEST_F(ShellNotifyTest, ReportsOnlyTheChosenEventsAndRestartsOnNewSettings) {
  // Events and folders are set after activation on purpose: both must take effect while the
  // notifier stays active. Writing a.jpg then goes unreported, since neCreate and neUpdateItem are
  // not chosen.
  notify_.SetActive(true);
  notify_.SetNotifyEvents({E::neMkDir, E::neDriveAdd});
  notify_.SetPathList({Watched()});
  EXPECT_TRUE(notify_.Active());
  testsupport::WriteFileBytes(Watched("a.jpg"), "x");
  fs::create_directory(Watched("sub"));
  EXPECT_EQ(Reports(), (std::vector<TReport>{{E::neMkDir, Watched("sub"), ""}}));
}

TEST_F(ShellNotifyTest, AFolderThatCannotBeWatchedLeavesItInactive) {
  notify_.SetPathList({(dir_ / "gone").string()});
  EXPECT_THROW(notify_.SetActive(true), EShellNotifyError);
  EXPECT_FALSE(notify_.Active());
  // A failed start must leave no descriptor behind for a caller to wait on.
  EXPECT_TRUE(notify_.Descriptors().empty());
}

}  // namespace
}  // namespace sources
