#include "order/burn/burn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "writer_host.h"

namespace order {
namespace {
namespace fs = std::filesystem;
using testsupport::TempDir;

// What xorriso, an independent reader of ISO images, prints for the command.
std::string Xorriso(const std::string& arguments) {
  std::string out;
  FILE* pipe = popen(("xorriso -abort_on NEVER " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class BurnTest : public ::testing::Test {
 protected:
  BurnTest() {
    testsupport::WriteFileBytes(Project, std::string(1024 * 1024 + 3, 'p'));
    testsupport::WriteFileBytes(Customer, "[CLIENT]\r\nNAME=Ana\r\n");
  }
  // Cancels the writer after the given time, as the customer's "Cancelar".
  static std::thread CancelAfter(TOrderWriter& writer, std::chrono::milliseconds wait) {
    return std::thread([&writer, wait] {
      std::this_thread::sleep_for(wait);
      writer.Terminate();
    });
  }

  TempDir Dir;
  fs::path Project = Dir / "Mi álbum.nvb2", Customer = Dir / "temp.burn";
  fs::path Disc = Dir / "disc.iso";
  std::string Drive = "stdio:" + Disc.string();
  TWriterHost Host;
};

TEST(OrderFitsDisc, ComparesWholeMegabytes) {
  struct Case {
    int64_t bytes, blocks;
    bool fits;
  } cases[] = {
      {700LL * 1048576, 300000, false},  // 585.9 MB free
      {500LL * 1048576, 300000, true},
      {700LL * 1048576, 358400, false},  // exactly 700 MB free
      {1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrderFitsDisc(c.bytes, c.blocks), c.fits) << c.bytes << " in " << c.blocks;
}

TEST_F(BurnTest, BurnsTheProjectAndTheCustomerFileIntoAnImageNamedPagora) {
  Host.Answers = {true};
  TBurn burn(Host, {Project, Customer}, {Drive});
  ASSERT_TRUE(Host.Run(burn));
  ASSERT_TRUE(burn.Result()) << burn.ResultText();
  EXPECT_EQ(Host.Questions, std::vector<std::string>{AskDriveQuestion(Drive)});
  EXPECT_EQ(Host.Percents.back(), 100);
  EXPECT_NE(std::find(Host.Statuses.begin(), Host.Statuses.end(), "Detectando estado del disco..."),
            Host.Statuses.end());

  // ISO9660 keeps the volume name in upper case, Joliet as it is (UTF-16BE, in its descriptor).
  const std::string info = Xorriso("-indev '" + Disc.string() + "' -pvd_info");
  EXPECT_NE(info.find("Volume Id    : PAGORA"), std::string::npos) << info;
  const std::string descriptors = testsupport::ReadFileBytes(Disc).substr(16 * 2048, 4 * 2048);
  EXPECT_NE(descriptors.find(std::string("\0P\0a\0g\0o\0r\0a", 12)), std::string::npos);
  const std::string joliet = Xorriso("-rr off -joliet on -indev '" + Disc.string() + "' -ls /");
  EXPECT_NE(joliet.find("'Mi álbum.nvb2'"), std::string::npos) << joliet;
  EXPECT_NE(joliet.find("'temp.burn'"), std::string::npos) << joliet;
  Xorriso("-osirrox on -indev '" + Disc.string() + "' -extract /temp.burn '" +
          (Dir / "out.burn").string() + "'");
  EXPECT_EQ(testsupport::ReadFileBytes(Dir / "out.burn"), "[CLIENT]\r\nNAME=Ana\r\n");
}

TEST_F(BurnTest, ADeclinedDriveIsNotAskedAgainWhileItsDiscStays) {
  Host.Answers = {false};
  TBurn burn(Host, {Project, Customer}, {Drive});
  std::thread cancel = CancelAfter(burn, std::chrono::milliseconds(500));
  const bool ended = Host.Run(burn);
  cancel.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(burn.ResultText(), "Operación cancelada");
  EXPECT_EQ(Host.Questions.size(), 1u);
  EXPECT_FALSE(fs::exists(Disc));
}

TEST_F(BurnTest, CancelWhileWaitingEndsWithoutABurn) {
  TBurn burn(Host, {Project, Customer}, {Drive});
  Host.OnStatus = [&](const std::string&) { burn.Terminate(); };
  ASSERT_TRUE(Host.Run(burn));
  EXPECT_FALSE(burn.Result());
  EXPECT_EQ(burn.ResultText(), "Operación cancelada");
  EXPECT_TRUE(Host.Questions.empty());
  EXPECT_FALSE(fs::exists(Disc));
}

// A machine without a CD/DVD writer: the search says there is none, and a cancel ends it.
TEST_F(BurnTest, ASearchWithoutAWriterSaysThereIsNone) {
  {
    TRocketBurn system(std::vector<std::string>{});
    system.FindDevices(true);
    if (!system.Devices().empty()) GTEST_SKIP() << "this machine has a CD/DVD writer";
  }
  TBurn burn(Host, {Project, Customer}, std::vector<std::string>{});
  burn.SetTimeScale(0.01);
  Host.OnStatus = [&](const std::string& status) {
    if (status == TBurn::kNoWriter) burn.Terminate();
  };
  ASSERT_TRUE(Host.Run(burn));
  EXPECT_FALSE(burn.Result());
  EXPECT_NE(std::find(Host.Statuses.begin(), Host.Statuses.end(), TBurn::kNoWriter),
            Host.Statuses.end());
  EXPECT_TRUE(Host.Questions.empty());
}

// libburn is loaded with the first burner: on a system where it cannot be, the program runs, and
// the burn ends as an order that could not be written, naming the library. The loader reads its
// search path at start, so the burn runs in a process of its own started with that path.
TEST_F(BurnTest, WithoutLibburnTheBurnFailsNamingIt) {
  const fs::path libraries = Dir / "libraries";
  fs::create_directories(libraries);
  testsupport::WriteFileBytes(libraries / "libburn.so.4", "no library");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const testsupport::ScopedEnv path("LD_LIBRARY_PATH", libraries.string());
  EXPECT_EXIT(
      {
        TBurn burn(Host, {Project, Customer}, {Drive});
        const bool failed = Host.Run(burn) && !burn.Result();
        std::fprintf(stderr, "%s", burn.ResultText().c_str());
        std::exit(failed && !fs::exists(Disc) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^The disc burning library libburn.so.4 cannot be loaded: ");
}

}  // namespace
}  // namespace order
