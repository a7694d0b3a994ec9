// The send action from "Enviar" to the order's end, against the lab stand-in's order service
// and its FTP inbox.
#include "order/send/send_action.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "order_fixture.h"

namespace order {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The fixture is itself the view handed to the action and records what the action shows. Gauge
// texts and the cancel states are kept as histories, so that a test can look for steps in between;
// most other calls leave just their last value or a count.
class SendActionTest : public OrderFixture, public ISendActionView {
 protected:
  void ShowGauge(TGauge gauge, const TSendNotice& text) override {
    // A notice with Ids 0 is kept as its bare text, others as number, colon and detail: "162:" is
    // notice 162 without a detail, "185:2/3" is notice 185 with one.
    gauges_[gauge].push_back(text.Ids == 0 ? text.Detail
                                           : std::to_string(text.Ids) + ":" + text.Detail);
  }
  void SetGaugeValue(TGauge gauge, int64_t value, int64_t maximum) override {
    values_[gauge] = {value, maximum};
  }
  // This drops the texts gathered so far, so Shown and back() see what came after the last
  // clearing. The values stay.
  void ClearGauges() override { gauges_.clear(); }
  void ShowSpeed(const std::string& text) override { speed_ = text; }
  void EnableSend(bool enabled) override { sendEnabled_ = enabled; }
  void ShowCancel(bool cancel) override { cancelShown_.push_back(cancel); }
  // Runs what is waiting in the dispatcher from inside the action, the way a window's message loop
  // would.
  void ProcessMessages() override { dispatcher_.ProcessPending(); }
  void ShowSendPage() override { ++sendPageShown_; }
  void OrderConfirmed() override { ++confirmed_; }
  void OpenUploadPage(const std::string& url) override { uploadPage_ = url; }
  void CloseWindow(int modalResult) override { closed_ = modalResult; }

  // The album's 24 pages equal the variant's 24, so the order is not refused for its size. The
  // argument sets the pages of the export and has nothing to do with that count.
  TSendJob Job(int pages = 3) {
    TSendJob job;
    job.Album = {true, true, 24};
    job.VariantPages = 24;
    job.Copies = 2;
    job.Language = "es";
    job.Ids = Ids("");
    job.Files = Files();
    job.DesktopCopy = desktop_.path() / "pedido.nvb3";
    job.WebPreview = Preview("preview");
    job.Export = Export(pages);
    job.Timings = UploadFixture::FastTimings();
    return job;
  }

  // Sends and lets the upload's end arrive.
  void Send(const TSendJob& job) {
    action_.SendOrder(job);
    // SendOrder comes back before the upload has ended, and the end arrives through the
    // dispatcher, so this thread has to keep processing until Running turns false. The 30 seconds
    // bound a send that never ends.
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return !action_.Running(); }, milliseconds(30000)));
  }

  // Finds an exact text anywhere in the gauge's history, not just the one shown last.
  bool Shown(TGauge gauge, const std::string& text) const {
    const auto found = gauges_.find(gauge);
    return found != gauges_.end() &&
           std::find(found->second.begin(), found->second.end(), text) != found->second.end();
  }
  std::vector<std::string> Operations() const { return installation_.Operations(); }
  // The package the inbox holds, its parts read in the order the report names them.
  TReadPackage Reported() const {
    // The report lists the parts as entries separated by commas, each a file name followed by "-"
    // and a further value. An empty list leaves the loop unentered.
    const std::string list = installation_.LastArgs("pedidoEnviado")["ficheros"];
    std::string joined;
    for (size_t start = 0; start < list.size();) {
      // For the last entry find returns npos. Without the cap at the list's size, end + 1 would
      // wrap round to 0 and the loop would start over for ever.
      const size_t end = std::min(list.find(',', start), list.size());
      const std::string entry = list.substr(start, end - start);
      // The folder's name contains number_, so a test has to set it before calling Reported. The
      // entry is cut at its last "-", which leaves earlier ones in the file name.
      joined += testsupport::ReadFileBytes(Inbox() / ("2051_" + number_) /
                                           entry.substr(0, entry.rfind('-')));
      start = end + 1;
    }
    return TReadPackage::Parse(joined);
  }

  // Declared ahead of action_, whose mail callback writes here, so that it is destroyed after it.
  std::vector<std::string> mails_;
  TSendAction action_{send_, dialogs_, *this,
                      [this](const std::string& text) { mails_.push_back(text); }};
  testsupport::TempDir desktop_;
  std::map<TGauge, std::vector<std::string>> gauges_;
  std::map<TGauge, std::pair<int64_t, int64_t>> values_;
  std::string speed_, uploadPage_, number_;
  bool sendEnabled_ = true;
  std::vector<bool> cancelShown_;
  int sendPageShown_ = 0, confirmed_ = 0, closed_ = 0, sent_ = 0;
};

TEST_F(SendActionTest, DirectOrderIsRegisteredUploadedReportedAndConfirmed) {
  action_.OnOrderSent = [&] { ++sent_; };
  Send(Job());

  const std::vector<std::string> operations = Operations();
  for (const char* operation : {"nuevoPedido", "getDadesFtp", "pedidoEnviado"})
    EXPECT_NE(std::find(operations.begin(), operations.end(), operation), operations.end())
        << operation;
  // The number can still be read after an order that went through; the cancelled and the failed
  // one below leave it empty.
  const std::string number = action_.OrderNumber();
  ASSERT_FALSE(number.empty());
  EXPECT_TRUE(fs::exists(Inbox() / ("2051_" + number)));
  EXPECT_TRUE(Shown(TGauge::Main, "162:"));
  EXPECT_TRUE(Shown(TGauge::Main, "165:" + number));
  EXPECT_TRUE(Shown(TGauge::Main, "185:2/3")) << "the export's pages";
  EXPECT_TRUE(Shown(TGauge::Secondary, "211:"));
  EXPECT_TRUE(Shown(TGauge::Main, "143:3/3")) << "the upload's pages";
  EXPECT_TRUE(Shown(TGauge::Web, "144:3/3"));
  EXPECT_TRUE(Shown(TGauge::Main, "151:"));
  EXPECT_TRUE(Shown(TGauge::Secondary, "121:"));
  // back() pins the last text of the gauge, where Shown would accept it at any moment of the send.
  EXPECT_EQ(gauges_[TGauge::Main].back(), "133:" + number);
  EXPECT_EQ(gauges_[TGauge::Web].back(), "134:");
  EXPECT_EQ(confirmed_, 1);
  EXPECT_EQ(sent_, 1);
  EXPECT_EQ(closed_, 0) << "the confirmation decides";
  EXPECT_TRUE(sendEnabled_);
  // Cancel is offered once at the start and withdrawn once at the end; a repeated or missing call
  // would change the list.
  EXPECT_EQ(cancelShown_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(mails_.empty());
  EXPECT_EQ(installation_.LastArgs("pedidoEnviado")["id_pedido"], number);
  number_ = number;
  EXPECT_EQ(Reported().Records.size(), 6u) << "three pages, the definition, the preview, the fonts";
}

TEST_F(SendActionTest, WebPageOrderWritesThePackageToTheDesktopAndOpensTheUploadPage) {
  // The action works on the shared send_, so switching that to the web channel before the job is
  // sent is what changes the whole path.
  send_.ChannelNextWeb();
  action_.OnOrderSent = [&] { ++sent_; };
  Send(Job());

  const std::vector<std::string> operations = Operations();
  // Without a registered order there is no number to ask for and no FTP account to fetch.
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "nuevoPedido"), 0);
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "getDadesFtp"), 0);
  const TReadPackage package =
      TReadPackage::Parse(testsupport::ReadFileBytes(desktop_.path() / "pedido.nvb3"));
  // In web mode "?" stands where the order number would be, the same text RegisterOrder gives on
  // that channel. Comparing through c_str stops at the first NUL, so anything after one does not
  // count.
  EXPECT_STREQ(package.Texts[1].c_str(), "?");
  EXPECT_STREQ(package.Texts[2].c_str(), "0") << "no client in web mode";
  EXPECT_EQ(package.Records.size(), 6u);
  EXPECT_TRUE(Shown(TGauge::Web, "89:"));
  EXPECT_NE(uploadPage_.find("copies=2"), std::string::npos) << uploadPage_;
  EXPECT_EQ(sent_, 1);
  EXPECT_EQ(closed_, 2) << "the editor stays open";
  ASSERT_FALSE(dialogs_.Shown.empty());
  EXPECT_EQ(dialogs_.Shown.back().Ids, 92);
  EXPECT_NE(dialogs_.Shown.back().Detail.find("\"pedido.nvb3\""), std::string::npos);
}

TEST_F(SendActionTest, CancelDuringTheExportStillReportsButConfirmsNothing) {
  TSendJob job = Job(5);
  // Cancel is called from inside the export, after the order has been registered but before a
  // package could be completed.
  job.Export = Export(
      5, [&] { action_.Cancel(); }, 2);
  Send(job);

  EXPECT_TRUE(Shown(TGauge::Main, "176:No se pudieron procesar todas las páginas"));
  // The report goes out all the same, with an empty file list.
  EXPECT_EQ(installation_.LastArgs("pedidoEnviado")["ficheros"], "");
  // The stand-in confirms any known order; a cancelled one is still not done.
  EXPECT_EQ(confirmed_, 0);
  EXPECT_EQ(sendPageShown_, 1);
  EXPECT_TRUE(Shown(TGauge::Main, "141:"));
  // The number is dropped together with the order, and the buttons return to their state before
  // the send.
  EXPECT_TRUE(action_.OrderNumber().empty());
  EXPECT_TRUE(sendEnabled_);
  EXPECT_EQ(cancelShown_.back(), false);
}

TEST_F(SendActionTest, ASecondSendWhileTheOrderIsOnItsWayIsIgnored) {
  TSendJob job = Job(5);
  // The second send is tried at two moments: from inside the export, and again once the first
  // SendOrder has returned but its upload may still be under way. Running has to cover both.
  job.Export = Export(
      5, [&] { action_.SendOrder(Job()); }, 2);
  action_.SendOrder(job);
  action_.SendOrder(Job());
  EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return !action_.Running(); }, milliseconds(30000)));

  const std::vector<std::string> operations = Operations();
  // One registration and one report for three calls of SendOrder: the ignored ones are neither
  // queued nor sent later.
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "nuevoPedido"), 1);
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "pedidoEnviado"), 1);
  EXPECT_EQ(confirmed_, 1);
  EXPECT_TRUE(sendEnabled_);
}

TEST_F(SendActionTest, AlbumThatDoesNotFitTheVariantRegistersNothing) {
  TSendJob job = Job();
  // Both album flags are set in Job, so 20 pages against the variant's 24 do not fit.
  job.Album.EditablePages = 20;
  action_.SendOrder(job);
  // Nothing has been processed in the dispatcher yet, so the refusal has to come within SendOrder
  // itself.
  EXPECT_FALSE(action_.Running());
  ASSERT_FALSE(dialogs_.Shown.empty());
  EXPECT_EQ(dialogs_.Shown.back().Ids, 157);
  const std::vector<std::string> operations = Operations();
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "nuevoPedido"), 0);
  EXPECT_TRUE(sendEnabled_);
}

TEST_F(SendActionTest, FailedReportIsMailedAndLeavesTheWindowOpen) {
  // The fault is put on the report alone, so registration and upload go through and the send fails
  // at its last service call.
  installation_.Lab().SetFault("http500", "pedidoEnviado", 5);
  Send(Job());
  // One mail for the whole failure, even though the fault is set to repeat.
  ASSERT_EQ(mails_.size(), 1u);
  EXPECT_TRUE(mails_[0].starts_with("CRC Check FTP exception:")) << mails_[0];
  EXPECT_TRUE(action_.OrderNumber().empty());
  EXPECT_EQ(gauges_[TGauge::Secondary].back(), "130:");
  EXPECT_EQ(dialogs_.Shown.back().Ids, 101);
  // The order counts as not done: no confirmation, no number and no close, but sending is enabled
  // again.
  EXPECT_EQ(confirmed_, 0);
  EXPECT_EQ(closed_, 0);
  EXPECT_TRUE(sendEnabled_);
}

TEST_F(SendActionTest, BatchModeSendsOnlyTheFixedFiles) {
  TSendJob job = Job();
  job.BatchMode = true;
  Send(job);
  EXPECT_EQ(confirmed_, 1);
  // Reported builds the inbox folder's name from number_, so this has to come first.
  number_ = action_.OrderNumber();
  const TReadPackage package = Reported();
  // A normal order of three pages packs six records. Here the pages stay out, which leaves three,
  // and "album.zef" moves to the front.
  ASSERT_EQ(package.Records.size(), 3u);
  EXPECT_EQ(package.Records[0].Name, "album.zef");
}

}  // namespace
}  // namespace order
