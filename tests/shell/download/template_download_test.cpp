// The template download through the browser, against the lab stand-in's FTP side and proftpd.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failing_file_ops.h"
#include "log_decoder.h"
#include "platform/file_ops.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "platform/timer.h"
#include "shell/browser/browser.h"
#include "shell/download/import_c.h"
#include "shell_fixture.h"
#include "support/files.h"
#include "support/labsim_ftp.h"
#include "support/proftpd_server.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRemote = "libros/2024/alb.nvt2";

// The same bytes for the same size on each run. The i / 97 term keeps the pattern from simply
// repeating every 256 bytes, so lost or shifted data shows in a comparison.
std::string TemplateBytes(size_t size = 300000) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 31 + i / 97) & 0xFF));
  return bytes;
}

// Keeps timers and queued calls under the test's control: timers move only through Advance, and
// calls queued for the main thread run only when the dispatcher is pumped. Download drives both,
// so the tests see a finished result.
class TemplateDownloadTest : public ::testing::Test {
 protected:
  TemplateDownloadTest() : timers_scope_(timers_), dispatcher_scope_(dispatcher_) {
    fs::create_directories(templates_.path());
  }
  // Runs before the members are destroyed, so the global factory pointer is cleared while timers_
  // still exists.
  ~TemplateDownloadTest() override { platform::SetTimerFactory(nullptr); }

  // What the browser reported. done stays false if the done callback never came, which tells a
  // hang apart from a failure.
  struct Outcome {
    bool done = false;
    bool failed = false;
    std::vector<int> percents;
  };

  // A catalogue of one product of producer 2051, from the stand-in, and its download.
  Outcome Download(testsupport::LabsimFtp& lab, const std::string& remote = kRemote,
                   const std::function<void(TFBrowser&)>& whileRunning = {}) {
    const std::string base = lab.Server().BaseUrl();
    TFBrowser browser;
    browser.ProbeServers({base}, {base + "/dbinterface.asmx"}, {base + "/addressmanager.asmx"});
    browser.SetTemplatesDir(templates_.path());
    TAlbum album("2051", templates_.path(), templates_.path());
    album.ProducerId = "2051";
    album.TemplateFileName = remote;
    Outcome outcome;
    // The handlers write into a local of this call, and the browser that holds them is destroyed
    // when the call ends.
    browser.OnDownloadDone = [&](TAlbum&, bool failed) {
      outcome.done = true;
      outcome.failed = failed;
    };
    browser.OnDownloadProgress = [&](TAlbum&, int percent, bool&, const std::string&, double) {
      outcome.percents.push_back(percent);
    };
    browser.DownloadTemplate(&album, "");
    // A template that is already there, or a name that is refused, can be settled inside
    // DownloadTemplate; then there is nothing left to pump.
    if (outcome.done) return outcome;
    // Manual timers stand still until told to move, so work the browser has put on a timer gets
    // its turn here. whileRunning follows, when the download is already under way.
    timers_.Advance(100);
    if (whileRunning) whileRunning(browser);
    // Runs the queued calls on the test's thread until the done callback has come, and gives up
    // after 30 seconds.
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return outcome.done; }, std::chrono::seconds(30)));
    return outcome;
  }
  fs::path Local(const std::string& remote = kRemote) const { return templates_ / remote; }
  bool NoTemplate() const { return !fs::exists(Local()); }

  ShellInstallation installation_;
  testsupport::TempDir templates_;
  // Declaration order matters from here on: each scope takes a reference to the object above it,
  // so that object has to be built first and destroyed last.
  platform::TManualTimers timers_;
  // Only installs the factory; the fixture's destructor takes it away again.
  struct TTimerScope {
    explicit TTimerScope(platform::TManualTimers& t) { platform::SetTimerFactory(&t); }
  } timers_scope_;
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher dispatcher_scope_;
};

TEST_F(TemplateDownloadTest, FetchesThroughEachFolderAndLogsTheStatus) {
  testsupport::LabsimFtp lab(installation_.Lab());
  const std::string bytes = TemplateBytes();
  lab.AddTemplate(kRemote, bytes);
  const Outcome outcome = Download(lab);
  ASSERT_TRUE(outcome.done);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(testsupport::ReadFileBytes(Local()), bytes);
  // The download grows under this name and gets its final one when complete, so none may be left
  // over.
  EXPECT_FALSE(fs::exists(Local().string() + "_temp"));
  ASSERT_FALSE(outcome.percents.empty());
  EXPECT_EQ(outcome.percents.front(), 0);
  EXPECT_EQ(outcome.percents.back(), 100);

  std::vector<std::string> moves;
  for (const std::string& command : lab.FtpCommands())
    if (command.starts_with("CWD") || command.starts_with("CDUP") || command.starts_with("RETR"))
      moves.push_back(command);
  // One CWD for each folder of the path and one CDUP for each on the way back, so the session ends
  // in the folder where it began.
  EXPECT_EQ(moves,
            (std::vector<std::string>{"CWD libros", "CWD 2024", "RETR alb.nvt2", "CDUP", "CDUP"}));
  // The log holds single-byte text, in which \xF3 is the accented o. The escape ends at the n,
  // which is not a hexadecimal digit.
  EXPECT_EQ(DecodeLog(installation_.Bin() / "connect2.log", ShellInstallation::kPass),
            (std::vector<std::string>{"Conectando con servidor", "Conexi\xF3n establecida",
                                      "alb.nvt2:Descargado"}));
}

// The transfer is checked by the server's XCRC or, if the server has none, by size. failed is the
// expected result and also says whether the template must be absent, so a bad file may neither be
// reported as good nor stay on disk.
TEST_F(TemplateDownloadTest, NeverLeavesATemplateThatFailedItsCheck) {
  struct Case {
    const char* name;
    std::vector<std::string> faults;
    bool failed;
  };
  const std::vector<Case> cases = {
      {"wrong XCRC", {"bad-xcrc"}, true},
      {"XCRC in several lines", {"multiline-xcrc"}, false},
      {"no XCRC: the size is checked", {"no-xcrc"}, false},
      {"no XCRC, a short file said complete", {"no-xcrc", "truncated-retr"}, true},
      {"XCRC, a short file said complete", {"truncated-retr"}, true},
      {"data connection closed early", {"short-retr"}, true},
      {"login refused", {"refuse-login"}, true},
  };
  for (const Case& c : cases) {
    // A template from the case before would count as present and would not be fetched again, so
    // the folder starts empty.
    fs::remove_all(templates_.path());
    fs::create_directories(templates_.path());
    // Faults are fixed when the server is built, so each case needs a server of its own.
    testsupport::LabsimFtp lab(installation_.Lab(), c.faults);
    lab.AddTemplate(kRemote, TemplateBytes());
    const Outcome outcome = Download(lab);
    EXPECT_TRUE(outcome.done) << c.name;
    EXPECT_EQ(outcome.failed, c.failed) << c.name;
    EXPECT_EQ(NoTemplate(), c.failed) << c.name;
  }
}

// The server is never given this template, and its command list must stay empty: the local file is
// accepted without even a login.
TEST_F(TemplateDownloadTest, APresentTemplateIsNeverFetched) {
  testsupport::LabsimFtp lab(installation_.Lab());
  testsupport::WriteFileBytes(templates_ / "alb.nvt2", "mine");
  const Outcome outcome = Download(lab, "alb.nvt2");
  EXPECT_TRUE(outcome.done);
  EXPECT_FALSE(outcome.failed);
  EXPECT_TRUE(lab.FtpCommands().empty());
  EXPECT_EQ(testsupport::ReadFileBytes(templates_ / "alb.nvt2"), "mine");
}

TEST_F(TemplateDownloadTest, ServerNamesLeavingTheTemplatesFolderAreRefused) {
  testsupport::LabsimFtp lab(installation_.Lab());
  const Outcome outcome = Download(lab, "../outside.nvt2");
  EXPECT_TRUE(outcome.done);
  EXPECT_TRUE(outcome.failed);
  // Joined to the templates folder, the name would point into its parent, so that is where a stray
  // file would appear.
  EXPECT_FALSE(fs::exists(templates_.path().parent_path() / "outside.nvt2"));
  // The name is refused before any connection is made.
  EXPECT_TRUE(lab.FtpCommands().empty());
}

TEST_F(TemplateDownloadTest, WaitingForADownloadAbortsIt) {
  testsupport::LabsimFtp lab(installation_.Lab());
  // 4 MiB, large enough for the transfer to be still running when the callback looks at it.
  lab.AddTemplate(kRemote, TemplateBytes(4 << 20));
  const Outcome outcome = Download(lab, kRemote, [&](TFBrowser& browser) {
    EXPECT_TRUE(browser.Downloading());
    // The wait has to pump the dispatcher itself: the download's calls are queued for this thread,
    // which is busy waiting. The abort must still deliver the done callback, with failed set.
    browser.WaitForDownload([&] { dispatcher_.ProcessPending(); });
    EXPECT_FALSE(browser.Downloading());
  });
  EXPECT_TRUE(outcome.done);
  EXPECT_TRUE(outcome.failed);
  EXPECT_TRUE(NoTemplate());
}

// Fails one file operation per round until a round runs clean. After a failure there may be a
// whole template or none, but never a part of one.
TEST_F(TemplateDownloadTest, AFailedWriteLeavesNoPartialTemplate) {
  testsupport::LabsimFtp lab(installation_.Lab());
  const std::string bytes = TemplateBytes();
  lab.AddTemplate(kRemote, bytes);
  for (int n = 0;; ++n) {
    // Without this, a template that survived the last round would be taken as present and no write
    // would be tested.
    fs::remove_all(templates_.path());
    fs::create_directories(templates_.path());
    testsupport::TFailingNth ops(n);
    Outcome outcome;
    {
      platform::TScopedFileOps scope(ops);
      // The whole download, pumping included, runs inside the scope, so writes made on its behalf
      // meet the fault as well.
      outcome = Download(lab);
    }
    ASSERT_TRUE(outcome.done) << n;
    if (!ops.Failed()) {
      EXPECT_FALSE(outcome.failed);
      EXPECT_GT(n, 3) << "every step of the write was failed once";
      break;
    }
    // The folder sync comes after the rename: then the template is there, and whole.
    if (fs::exists(Local())) {
      EXPECT_EQ(testsupport::ReadFileBytes(Local()), bytes) << n;
    } else {
      // A missing template must have been reported. The reverse is not required: a whole template
      // may come with either result.
      EXPECT_TRUE(outcome.failed) << n;
    }
  }
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. Numbers are padded to two places with a blank,
// and longer ones such as 100 hours are not cut.
TEST(ImportC, ShowsTheRemainingTimeInHoursMinutesAndSeconds) {
  EXPECT_EQ(TImportC::RemainingText(3725), " 1: h.  2: min.  5 sec.");
  EXPECT_EQ(TImportC::RemainingText(0), " 0: h.  0: min.  0 sec.");
  EXPECT_EQ(TImportC::RemainingText(360000), "100: h.  0: min.  0 sec.") << "64-bit counts";
}

// Runs the importer directly, without a browser, against a real FTP server, once in passive and
// once in active mode. The test is skipped where proftpd is not installed.
TEST(ImportC, DownloadsFromProftpd) {
  if (!testsupport::ProftpdServer::Available())
    GTEST_SKIP() << "proftpd is not installed (Debian package proftpd-core)";
  testsupport::TempDir home, local;
  const std::string bytes = TemplateBytes();
  fs::create_directories(home / "libros" / "2024");
  testsupport::WriteFileBytes(home / "libros" / "2024" / "alb.nvt2", bytes);
  testsupport::ProftpdServer proftpd(home.path());
  platform::TQueuedDispatcher dispatcher;
  platform::TScopedDispatcher scope(dispatcher);
  for (const bool passive : {true, false}) {
    // A target for each mode, so the second transfer can't pass on the file left by the first.
    const fs::path target = local / (passive ? "p.nvt2" : "a.nvt2");
    TImportC import;
    import.Setup("127.0.0.1", testsupport::ProftpdServer::kUser, "", passive, proftpd.port(),
                 testsupport::ProftpdServer::kPassword);
    import.AddFile({kRemote, target, false});
    std::vector<std::string> status;
    import.OnStatus = [&](const std::string& text) { status.push_back(text);
  };
  import.Execute();
  EXPECT_TRUE(import.Success()) << import.LastError();
  EXPECT_EQ(testsupport::ReadFileBytes(target), bytes);
  EXPECT_EQ(status.back(), "alb.nvt2:Descargado");
}
// The folder given to Setup does not exist on the server, so the run has to fail on entering it,
// with the folder's name in the error.
TImportC missing;
missing.Setup("127.0.0.1", testsupport::ProftpdServer::kUser, "nada", true, proftpd.port(),
              testsupport::ProftpdServer::kPassword);
missing.AddFile({"x.nvt2", local / "x.nvt2", false});
missing.Execute();
EXPECT_FALSE(missing.Success());
EXPECT_EQ(missing.LastError(), "ftp:directory nada not found!");
}  // namespace

}  // namespace shell
}  // namespace shell
