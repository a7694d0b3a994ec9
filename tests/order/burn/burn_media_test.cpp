/*
 * Runs the copy of an order onto a removable drive from the search to the result, with folders
 * posing as drives and a host that gives prepared answers and records questions, messages,
 * statuses and percentages. Each test sets the drive listings and answers first, then runs the
 * copy and compares what the host recorded with what lies in the folders. Two tests without the
 * fixture cover the order folder's name and the format of the megabytes.
 */
#include "order/burn/burn_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"
#include "writer_host.h"

namespace order {
namespace {
namespace fs = std::filesystem;
using testsupport::TempDir;

// Folders of a temporary folder posing as removable drives; each listing takes the next entry
// of Listings (the last one stays).
class TFakeDrives : public TRemovableDrives {
 public:
  std::vector<fs::path> List() const override {
    // Listings needs at least one entry before the first call, even if that entry is an empty list
    // of drives. With two entries the calls get 0, 1, 1, 1 and so on.
    const size_t at = std::min(FListed++, Listings.size() - 1);
    return Listings[at];
  }
  // A drive without an entry in Free gets the base class's answer, so a test sets only the sizes
  // it cares about.
  int64_t FreeSpace(const fs::path& drive) const override {
    const auto found = Free.find(drive);
    return found == Free.end() ? TRemovableDrives::FreeSpace(drive) : found->second;
  }
  std::vector<fs::path> Unmounted() const override { return NotMounted; }
  std::vector<std::vector<fs::path>> Listings;
  std::map<fs::path, int64_t> Free;
  std::vector<fs::path> NotMounted;

 private:
  // Mutable because List is const yet has to move on to the next listing.
  mutable size_t FListed = 0;
};

class BurnMediaTest : public ::testing::Test {
 protected:
  BurnMediaTest() {
    fs::create_directories(Stick);
    fs::create_directories(Card);
    // 3145745 bytes, a little over 3 MB, which the status shows as 3,00.
    testsupport::WriteFileBytes(Project, std::string(3 * 1024 * 1024 + 17, 'p'));
    testsupport::WriteFileBytes(Customer, "[CLIENT]\nNAME=Ana\n");
  }
  // The one order folder the copy made on a drive.
  static fs::path OrderFolder(const fs::path& drive) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(drive)) folders.push_back(entry.path());
    // No entry or several give an empty path, so a copy that left anything beside its folder is
    // noticed too.
    return folders.size() == 1 ? folders.front() : fs::path();
  }

  // Declared before the paths, whose initializers use it.
  TempDir Dir;
  fs::path Stick = Dir / "STICK", Card = Dir / "CARD";
  fs::path Project = Dir / "album.nvb2", Customer = Dir / "temp.burn";
  TFakeDrives Drives;
  TWriterHost Host;
};

TEST(OrderFolderName, DateAndTimeWithTheSecondsTwice) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* name;
  } cases[] = {
      {2026, 12, 21, 14, 5, 7, "PEDIDO FECHA 21_12_2026______14_05_0707"},
      {2027, 1, 2, 0, 0, 59, "PEDIDO FECHA 02_01_2027______00_00_5959"},
  };
  for (const Case& c : cases) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0: December 2026 goes in as 126 and 11 and
    // must come out as 12_2026.
    when.tm_year = c.year - 1900;
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = c.second;
    EXPECT_EQ(OrderFolderName(when), c.name);
  }
}

// Dots group the thousands and a comma starts the decimals: 1234.567 becomes 1.234,57, and
// 585.9375 rounds up to 585,94.
TEST(FormatMegabytes, GroupsThousandsAndRoundsToHundredths) {
  struct Case {
    double megabytes;
    const char* text;
  } cases[] = {{0, "0,00"},
               {3.000016, "3,00"},
               {585.9375, "585,94"},
               {1234.567, "1.234,57"},
               {1048576, "1.048.576,00"}};
  for (const Case& c : cases) EXPECT_EQ(FormatMegabytes(c.megabytes), c.text) << c.megabytes;
}

TEST_F(BurnMediaTest, CopiesBothFilesIntoTheDatedFolderOfTheAcceptedDrive) {
  Drives.Listings = {{Card, Stick}};
  Drives.Free[Card] = 0;  // an empty card reader is never offered
  Host.Answers = {true};
  TBurnMedia copy(Host, {Project, Customer}, Drives);
  ASSERT_TRUE(Host.Run(copy));
  EXPECT_TRUE(copy.Result()) << copy.ResultText();
  // Comparing the whole list also proves that the card, though listed first, was not asked about.
  EXPECT_EQ(Host.Questions, std::vector<std::string>{AskDriveQuestion(Stick.string())});
  const fs::path folder = OrderFolder(Stick);
  EXPECT_TRUE(folder.filename().string().starts_with("PEDIDO FECHA ")) << folder;
  EXPECT_EQ(testsupport::ReadFileBytes(folder / "album.nvb2"), testsupport::ReadFileBytes(Project));
  EXPECT_EQ(testsupport::ReadFileBytes(folder / "temp.burn"), "[CLIENT]\nNAME=Ana\n");
  EXPECT_EQ(Host.Statuses.front(), "Buscando unidades...");
  EXPECT_NE(std::find(Host.Statuses.begin(), Host.Statuses.end(), "Copiando: 3,00 / 3,00 MB"),
            Host.Statuses.end());
  EXPECT_EQ(Host.Percents.back(), 100);
  EXPECT_TRUE(fs::is_empty(Card));
}

TEST_F(BurnMediaTest, ADeclinedDriveIsAskedAgainOnlyAfterItWasTakenOut) {
  // The first listing offers the stick and it is declined; the second still has it, so nothing is
  // asked; the third lacks it, which ends the refusal; the fourth brings it back and the second
  // answer accepts it.
  Drives.Listings = {{Stick}, {Stick}, {}, {Stick}};
  Host.Answers = {false, true};
  TBurnMedia copy(Host, {Project, Customer}, Drives);
  ASSERT_TRUE(Host.Run(copy));
  EXPECT_TRUE(copy.Result()) << copy.ResultText();
  EXPECT_EQ(Host.Questions.size(), 2u);
  EXPECT_FALSE(OrderFolder(Stick).empty());
}

TEST_F(BurnMediaTest, ADriveTooSmallIsToldAndRefused) {
  Drives.Listings = {{Stick, Card}};
  // 1024 bytes cannot hold the project of 3 MB. The stick is accepted and then refused with a
  // message, after which the card is offered: two questions, one message.
  Drives.Free[Stick] = 1024;
  Host.Answers = {true, true};
  TBurnMedia copy(Host, {Project, Customer}, Drives);
  ASSERT_TRUE(Host.Run(copy));
  EXPECT_TRUE(copy.Result());
  EXPECT_EQ(Host.Messages, std::vector<std::string>{NoRoomMessage(Stick.string())});
  EXPECT_EQ(Host.Questions.size(), 2u);
  EXPECT_TRUE(fs::is_empty(Stick));
  EXPECT_FALSE(OrderFolder(Card).empty());
}

TEST_F(BurnMediaTest, CancelStopsTheCopyAtTheNextChunk) {
  Drives.Listings = {{Stick}};
  Host.Answers = {true};
  TBurnMedia copy(Host, {Project, Customer}, Drives);
  // Cancels from within the first progress status, when the copy is already under way.
  Host.OnStatus = [&](const std::string& status) {
    if (status.starts_with("Copiando")) copy.Terminate();
  };
  ASSERT_TRUE(Host.Run(copy));
  EXPECT_FALSE(copy.Result());
  EXPECT_EQ(copy.ResultText(), "Operación cancelada");
  // The dated folder stays behind, but no partly copied file does.
  EXPECT_TRUE(fs::is_empty(OrderFolder(Stick)));
}

TEST_F(BurnMediaTest, CancelWhileWaitingAsksNothing) {
  // The first status, whatever its text, cancels the run, before any drive is there to ask about.
  Drives.Listings = {{}};
  TBurnMedia copy(Host, {Project, Customer}, Drives);
  Host.OnStatus = [&](const std::string&) { copy.Terminate(); };
  ASSERT_TRUE(Host.Run(copy));
  EXPECT_FALSE(copy.Result());
  EXPECT_EQ(copy.ResultText(), "Operación cancelada");
  EXPECT_TRUE(Host.Questions.empty());
}

// A search that finds no drive says so, and names a plugged medium that needs mounting; the
// search goes on until a drive comes or the customer cancels.
TEST_F(BurnMediaTest, ASearchWithoutADriveSaysThereIsNone) {
  for (const bool plugged : {false, true}) {
    SCOPED_TRACE(plugged);
    // Host and drives are new in each pass, as the recorded statuses and the position in the
    // listings must start over.
    TWriterHost host;
    TFakeDrives drives;
    drives.Listings = {{}, {}, {Stick}};
    if (plugged) drives.NotMounted = {"/dev/sdb1"};
    host.Answers = {true};
    TBurnMedia copy(host, {Project, Customer}, drives);
    copy.SetTimeScale(0.01);
    ASSERT_TRUE(host.Run(copy));
    EXPECT_TRUE(copy.Result()) << "the drive plugged in later takes the order";
    const std::string none = NoDriveStatus(drives.NotMounted);
    // The two empty listings each report it once before the third brings the stick.
    EXPECT_EQ(std::count(host.Statuses.begin(), host.Statuses.end(), none), 2);
    EXPECT_EQ(none.find("/dev/sdb1") != std::string::npos, plugged) << none;
    // Both passes use the fixture's stick, and a folder left over would be counted in the second
    // one.
    fs::remove_all(OrderFolder(Stick));
  }
}

TEST_F(BurnMediaTest, ACopyErrorEndsWithTheSystemsText) {
  const fs::path readOnly = Dir / "ROM";
  // A folder cannot be created below a regular file, not even by root, whom a read-only folder
  // would not stop.
  testsupport::WriteFileBytes(readOnly, "a file where the drive's folder should be");
  Drives.Listings = {{readOnly}};
  // One TiB gets the drive past the check for room, so that the error comes from the copy itself.
  Drives.Free[readOnly] = int64_t{1} << 40;
  Host.Answers = {true};
  TBurnMedia copy(Host, {Project, Customer}, Drives);
  ASSERT_TRUE(Host.Run(copy));
  EXPECT_FALSE(copy.Result());
  EXPECT_TRUE(copy.ResultText().starts_with("Imposible copiar :")) << copy.ResultText();
  EXPECT_GT(copy.ResultText().size(), std::string("Imposible copiar :").size());
}

}  // namespace
}  // namespace order
