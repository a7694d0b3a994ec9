// "Siguiente", "Anterior" and the template downloads of the product selection, against the lab
// stand-in's catalogue and FTP side.
#include "shell/selection/product_selection.h"

#include <gtest/gtest.h>

#include "albums.h"
#include "platform/manual_timer.h"
#include "platform/queued_dispatcher.h"
#include "platform/timer.h"
#include "shell_fixture.h"
#include "support/files.h"
#include "support/labsim_ftp.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using TDownloadEnd = TProductSelection::TDownloadEnd;

// The arguments of one OnSelectionDone call; -1 marks a code that was never set.
struct Done {
  int code = -1;
  bool automatic = false;
};

// Drives the selection without real waiting for timers: the manual timers fire when a test
// advances them, and the queued dispatcher runs posted work when a test processes it. The
// callbacks append to done_ and ends_, which the tests then read.
class ProductSelectionTest : public ::testing::Test {
 protected:
  // The member initialisers install the timer factory and the dispatcher before browser_ and
  // selection_ are constructed, so both find the test's versions from the start.
  ProductSelectionTest() : timers_scope_(timers_), dispatcher_scope_(dispatcher_) {
    fs::create_directories(templates_.path());
    selection_.OnSelectionDone = [this](int code, bool automatic) {
      done_.push_back({code, automatic});
    };
    selection_.OnDownloadEnded = [this](TDownloadEnd end) { ends_.push_back(end); };
  }
  // Runs before the members are destroyed, so the global factory no longer points at timers_ when
  // that object goes away.
  ~ProductSelectionTest() override { platform::SetTimerFactory(nullptr); }

  // The stand-in's catalogue for distributor 2051 (products ALB2020, ALB3030, CALA4).
  void LoadCatalogue() {
    const std::string base = lab_.Server().BaseUrl();
    browser_.ProbeServers({base}, {base + "/dbinterface.asmx"}, {base + "/addressmanager.asmx"});
    browser_.SetTemplatesDir(templates_.path());
    bool fromCache = false;
    browser_.LoadCatalog("2051", {}, false, fromCache, false);
    // A failed ASSERT leaves this helper only, not the test that called it. Product() then throws
    // for the missing id and ends the test.
    ASSERT_FALSE(browser_.Albums().empty()) << browser_.LastError();
  }
  TAlbum& Product(const std::string& id) {
    for (const auto& album : browser_.Albums())
      if (album->ProductId == id) return *album;
    throw std::runtime_error("no product " + id);
  }
  // Runs the download timer and waits for the end.
  void Finish(const std::function<void()>& whileRunning = {}) {
    // Firing the timer starts the download, whose end arrives through the dispatcher. The wait
    // stops as soon as ends_ holds an entry, so a test with a second download must clear ends_
    // first.
    timers_.Advance(100);
    if (whileRunning) whileRunning();
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return !ends_.empty(); }, std::chrono::seconds(30)));
  }
  static std::string Bytes(size_t size) { return std::string(size, 'T'); }

  ShellInstallation installation_;
  testsupport::LabsimFtp lab_{installation_.Lab()};
  testsupport::TempDir templates_;
  platform::TManualTimers timers_;
  // A member rather than a statement in the constructor body, because the factory has to be set
  // ahead of the members declared below it.
  struct TTimerScope {
    explicit TTimerScope(platform::TManualTimers& t) { platform::SetTimerFactory(&t); }
  } timers_scope_;
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher dispatcher_scope_;
  TFBrowser browser_;
  // Holds on to browser_, so it must stay declared after it.
  TProductSelection selection_{browser_};
  std::vector<Done> done_;
  std::vector<TDownloadEnd> ends_;
};

TEST_F(ProductSelectionTest, NextWithoutAShownProductDoesNothing) {
  // The last argument asks whether to compose automatically. Here it must not be called: the comma
  // expression records a failure and still returns the int that the callback needs.
  selection_.Next(nullptr, true, [] { return ADD_FAILURE(), 1; });
  EXPECT_TRUE(ends_.empty());
  EXPECT_TRUE(done_.empty());
  EXPECT_EQ(selection_.ExitCode(), TProductSelection::kOpen);
}

TEST_F(ProductSelectionTest, AChosenProductIsDownloadedThenHandedOn) {
  LoadCatalogue();
  lab_.AddTemplate("alb2020.nvt2", Bytes(5000));
  TAlbum& album = Product("ALB2020");
  // A variant other than the first, so the check at the end can tell a kept choice from a reset
  // one.
  album.ChosenVariant = album.Variants[1].get();
  selection_.Next(&album, false, [] { return ADD_FAILURE(), 1; });
  Finish();
  EXPECT_EQ(ends_, std::vector<TDownloadEnd>{TDownloadEnd::Ready});
  ASSERT_EQ(done_.size(), 1u);
  EXPECT_EQ(done_[0].code, 0);
  EXPECT_FALSE(done_[0].automatic) << "not a book for the window: no question";
  EXPECT_EQ(selection_.ExitCode(), TProductSelection::kChosen);
  EXPECT_EQ(selection_.TemplatePath(), templates_ / "alb2020.nvt2");
  EXPECT_EQ(testsupport::ReadFileBytes(selection_.TemplatePath()), Bytes(5000));
  EXPECT_EQ(selection_.ProducerId(), "2051");
  EXPECT_EQ(selection_.ChosenAlbum(), &album);
  EXPECT_EQ(album.ChosenVariant, album.Variants[1].get());
}

TEST_F(ProductSelectionTest, AutomaticCompositionStartsFromTheFewestPagesAndShowingAgainRestores) {
  // With the template already in place Next reports its result before it returns, so this test
  // needs no Finish().
  testsupport::WriteFileBytes(templates_ / "LIB.nvt2", "template");
  auto album = MakeAlbum("LIB",
                         {{30, "Dura", "Mate"},
                          {20, "Dura", "Brillo"},
                          {40, "Dura", "Mate"},
                          {20, "Dura", "Mate"},
                          {20, "Dura", "Mate", 0, 0, true, "second"}},
                         templates_.path());
  // The choice is 40 pages, Dura, Mate. Automatic composition keeps cover and finish and takes the
  // fewest pages: variant 1 has 20 pages but the wrong finish, and variants 3 and 4 both match, so
  // the earlier one wins.
  album->ChosenVariant = album->Variants[2].get();
  selection_.Next(album.get(), true, [] { return 1; });
  ASSERT_EQ(done_.size(), 1u) << "the template is there: no download";
  EXPECT_TRUE(done_[0].automatic);
  EXPECT_EQ(album->ChosenVariant, album->Variants[3].get()) << "20 pages, mate: the first of two";

  // Showing the product again undoes the automatic switch from variant 2 to 3 and reopens the
  // selection, which makes the next call to Next start from the user's own choice.
  selection_.Shown(album.get());
  EXPECT_EQ(album->ChosenVariant, album->Variants[2].get());
  EXPECT_EQ(selection_.ExitCode(), TProductSelection::kOpen);

  selection_.Next(album.get(), true, [] { return 0; });
  EXPECT_FALSE(done_[1].automatic);
  EXPECT_EQ(album->ChosenVariant, album->Variants[2].get()) << "manual keeps the choice";
}

TEST_F(ProductSelectionTest, ClosingTheProgressCancelsAndAFailureIsTold) {
  LoadCatalogue();
  lab_.AddTemplate("alb2020.nvt2", Bytes(4 << 20));
  // Progress receives false for a progress display that is no longer open and answers through
  // abort, which stops the transfer. The partial file must not stay in the folder.
  browser_.OnDownloadProgress = [&](TAlbum&, int, bool& abort, const std::string&, double) {
    selection_.Progress(false, abort);
  };
  selection_.Next(&Product("ALB2020"), false, [] { return 0; });
  Finish();
  EXPECT_EQ(ends_, std::vector<TDownloadEnd>{TDownloadEnd::Cancelled});
  EXPECT_TRUE(selection_.Cancelled());
  EXPECT_TRUE(done_.empty());
  EXPECT_FALSE(fs::exists(templates_ / "alb2020.nvt2"));

  // Without this, Finish would return at once on the entry left by the first download.
  ends_.clear();
  browser_.OnDownloadProgress = {};
  selection_.Next(&Product("ALB3030"), false, [] { return 0; });  // not on the server
  Finish();
  EXPECT_EQ(ends_, std::vector<TDownloadEnd>{TDownloadEnd::Failed});
  EXPECT_FALSE(selection_.Cancelled()) << "each download starts uncancelled";
  EXPECT_TRUE(done_.empty());
}

TEST_F(ProductSelectionTest, TheTemplateOfAnOpenedProjectIsFetchedByItsProductCode) {
  LoadCatalogue();
  lab_.AddTemplate("alb2020.nvt2", Bytes(3000));
  std::vector<bool> ready;
  selection_.OnTemplateReady = [&](bool arrived) { ready.push_back(arrived); };
  // Product and product code must both be known. Each of these calls has one of them wrong,
  // returns false and leaves no timer behind, which the advance below confirms.
  EXPECT_FALSE(selection_.DownloadTemplateFor("ALB2020", "NONE-1", "alb2020.nvt2"));
  EXPECT_FALSE(selection_.DownloadTemplateFor("NONE", "ALB2020-40", "alb2020.nvt2"));
  timers_.Advance(100);
  EXPECT_TRUE(ends_.empty()) << "nothing started";

  ASSERT_TRUE(selection_.DownloadTemplateFor("ALB2020", "ALB2020-40", "alb2020.nvt2"));
  // The variant is set by its code as soon as the call returns, before the download has run.
  EXPECT_EQ(Product("ALB2020").ChosenVariant->ProductCode, "ALB2020-40");
  Finish();
  EXPECT_EQ(ready, std::vector<bool>{true});
  EXPECT_TRUE(done_.empty()) << "the project goes on through OnTemplateReady";
  EXPECT_TRUE(fs::exists(templates_ / "alb2020.nvt2"));
}

TEST_F(ProductSelectionTest, BackLeadsToTheStartPage) {
  selection_.Back();
  ASSERT_EQ(done_.size(), 1u);
  // Code 1 means back, while a chosen product reports 0.
  EXPECT_EQ(done_[0].code, 1);
  EXPECT_EQ(selection_.ExitCode(), TProductSelection::kBack);
}

}  // namespace
}  // namespace shell
