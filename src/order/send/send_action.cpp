/*
 * Carries one order from its registration to its end: SendOrder registers it through TSendAlbum,
 * clears old output, creates the dispatch and runs the export in it. The dispatch's callbacks feed
 * the gauges of both panels, and its termination leads to OnUploadDone, which finishes the web or
 * the direct channel. FDispatch is the shared state: it exists from StartDispatch until
 * DropDispatch, and Running, Cancel and WaitForTheEnd all go by it. Waiting has to keep pumping
 * window messages, since the upload's end arrives through them.
 */
#include "order/send/send_action.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "order/send/send_album.h"
#include "order/send/web_order.h"
#include "order/upload/order_error.h"
#include "packages/package.h"
#include "platform/main_thread.h"

namespace order {
namespace {

namespace fs = std::filesystem;

constexpr int kCreatingFile = 162;
constexpr int kAskingFtp = 165;
constexpr int kCouldNotDelete = 168;
constexpr int kPreparingPagesError = 176;
constexpr int kPreparingPage = 185;
constexpr int kGeneratingPreview = 211;
constexpr int kCouldNotCreate = 100;
constexpr int kCouldNotFinish = 101;
constexpr int kTryAgain = 102;
constexpr int kSendError = 103;
constexpr int kGenerationError = 104;
constexpr int kFileGenerated = 89;
constexpr int kSavedOnDesktop = 92;
constexpr int kUploadPageFollows = 93;
constexpr int kCopyError = 96;
constexpr int kCalculatingCrc = 120;
constexpr int kCrcCalculated = 121;
constexpr int kOrderGenerationError = 130;
constexpr int kFileSent = 133;
constexpr int kFileGeneratedWeb = 134;
constexpr int kSendingFailed = 141;
constexpr int kFinishing = 151;
// The pause between two rounds of message pumping in WaitForTheEnd.
constexpr auto kEndPoll = std::chrono::milliseconds(20);

// The thread's messages: the direct channel's text, the web channel's.
struct TPostTexts {
  int Message, Direct, Web;
};
// OnPost looks messages up here; one without a row changes no gauge.
constexpr TPostTexts kPostTexts[] = {{kMsgImage, 143, 144},
                                     {kMsgPreview, 146, 147},
                                     {kMsgDefinition, 154, 155},
                                     {kMsgFonts, 149, 150},
                                     {kMsgFinishing, kFinishing, kFinishing}};

std::string Flag(bool value) { return value ? "-1" : "0"; }

TSendNotice Status(int ids, std::string detail = {}) {
  return TSendNotice(TNoticeKind::Status, ids, 0, std::move(detail));
}

// An earlier attempt's output; one that stays raises.
void DeleteOld(const fs::path& file) {
  // The error codes keep both calls from throwing, so the check for existence alone decides: a
  // file that was never there passes, one that could not be removed raises.
  std::error_code ignored;
  fs::remove(file, ignored);
  if (fs::exists(file, ignored)) throw EOrderError("No se pudo eliminar a " + file.string());
}

}  // namespace

TSendAction::TSendAction(TSendAlbum& send, ISendDialogs& dialogs, ISendActionView& view, TMail mail)
    : FSend(send), FDialogs(dialogs), FView(view), FMail(std::move(mail)) {
  // An empty function would throw when called, so the default is put in before any order can
  // start.
  if (!FMail) FMail = [](const std::string& text) { packages::SendLogMail("4", text); };
}

TSendAction::~TSendAction() = default;

void TSendAction::SendOrder(const TSendJob& job) {
  // FStarting covers the steps before a dispatch exists, when pumped messages could bring a second
  // click; Running covers the time from then until the end is handled.
  if (FStarting || Running()) return;
  FStarting = true;
  try {
    Start(job);
  } catch (...) {
    // Left set, the flag would make every later SendOrder return at once.
    FStarting = false;
    throw;
  }
  FStarting = false;
}

void TSendAction::Start(const TSendJob& job) {
  // Kept as a copy because the callbacks still read the job after SendOrder has returned.
  FJob = job;
  // Read once, so the order ends on the channel it started on even if the panel changes meanwhile.
  FWebChannel = FSend.Panel() == TSendPanel::Web;
  FView.EnableSend(false);
  FView.ClearGauges();
  FView.ProcessMessages();
  if (!Register()) {
    FView.EnableSend(true);
    return;
  }
  Gauge(TGauge::Main, kCreatingFile);
  Gauge(TGauge::Web, kCreatingFile);
  FExporting = true;
  try {
    Prepare();
  } catch (const std::exception& error) {
    FExporting = false;
    Gauge(TGauge::Main, kPreparingPagesError, error.what());
    // Asking for the account or deleting old files can fail before there is a dispatch; then
    // nothing has to be stopped.
    if (FDispatch) {
      FDispatch->Cancel();
      WaitForTheEnd();
    }
    FView.ShowCancel(false);
    FView.EnableSend(true);
    // Cleared only after the wait, because DirectOrderDone still reports under this number.
    FOrderNumber.clear();
    return;
  }
  FExporting = false;
}

bool TSendAction::Register() {
  const std::optional<std::string> number =
      FSend.RegisterOrder(FJob.Album, FJob.VariantPages, FJob.Copies, FJob.ProfCode);
  if (!number) return false;
  FOrderNumber = *number;
  return true;
}

// The steps that can refuse come before the dispatch is created. Whatever is thrown here ends in
// Start, which shows its text on the main gauge.
void TSendAction::Prepare() {
  Gauge(TGauge::Main, kAskingFtp, FOrderNumber);
  std::optional<TOrderFtpAccount> account;
  if (!FWebChannel) account = FSend.FtpAccount();
  // WebOrderDone takes the presence of this file as a sign of success, so one from an earlier
  // attempt must not survive.
  DeleteOld(FJob.Files.Joined);
  if (FWebChannel) DeleteOld(FJob.DesktopCopy);
  StartDispatch(std::move(account));
  // Offered only now, since Cancel does nothing without a dispatch.
  FView.ShowCancel(true);
  FView.ProcessMessages();
  FDispatch->Run(FJob.WebPreview, FJob.Export);
}

// Creates the dispatch and connects its callbacks before Prepare calls Run. The ids are completed
// in a copy, leaving FJob as it was handed over; a web order has neither an account nor a client,
// so it carries client 0.
void TSendAction::StartDispatch(std::optional<TOrderFtpAccount> account) {
  TOrderIds ids = FJob.Ids;
  ids.OrderNumber = FOrderNumber;
  ids.DistributorId = FSend.DistributorId();
  ids.ClientId = FWebChannel ? 0 : FSend.ClientId();
  FDispatch = std::make_unique<TOrderDispatch>(FJob.Files, std::move(ids), std::move(account),
                                               FJob.Timings);
  FDispatch->SendImages = !FJob.BatchMode;
  FDispatch->OnPost = [this](int message, int64_t first, int64_t second) {
    OnPost(message, first, second);
  };
  // The text is not one of the numbered ones: it travels as the detail of key 0, and the bar goes
  // back to zero.
  FDispatch->OnError = [this](const std::string& text) {
    FView.ShowGauge(TGauge::Secondary, Status(0, text));
    FView.SetGaugeValue(TGauge::Secondary, 0, 0);
  };
  FDispatch->OnTerminate = [this] { OnUploadDone(); };
  FDispatch->OnPreviewProgress = [this](int percent) {
    for (TGauge gauge : {TGauge::Secondary, TGauge::WebSecondary}) {
      Gauge(gauge, kGeneratingPreview);
      FView.SetGaugeValue(gauge, percent, 100);
    }
    FView.ProcessMessages();
  };
  FDispatch->OnProgress = [this](uint8_t phase, int64_t current, int64_t total) {
    OnProgress(phase, current, total);
  };
  FView.SetGaugeValue(TGauge::Secondary, 0, 100);
}

void TSendAction::OnPost(int message, int64_t first, int64_t second) {
  if (message == kMsgSpeed) {
    char text[32];
    // The value is a whole number, so 250 shows as "250.00 KB/s".
    std::snprintf(text, sizeof text, "%.2f KB/s", static_cast<double>(first));
    FView.ShowSpeed(text);
    return;
  }
  for (const TPostTexts& texts : kPostTexts) {
    if (texts.Message != message) continue;
    // Only images carry a count: first 3 and second 12 give the detail "3/12" and set both bars to
    // 3 of 12; the other messages change the text alone.
    const std::string detail =
        message == kMsgImage ? std::to_string(first) + "/" + std::to_string(second) : "";
    Gauge(TGauge::Main, texts.Direct, detail);
    Gauge(TGauge::Web, texts.Web, detail);
    if (message == kMsgImage) {
      FView.SetGaugeValue(TGauge::Main, first, second);
      FView.SetGaugeValue(TGauge::Web, first, second);
    }
  }
}

void TSendAction::OnProgress(uint8_t phase, int64_t current, int64_t total) {
  for (TGauge gauge : {TGauge::Main, TGauge::Web}) {
    // Phase 0 reports pages: 4 of 20 changes the text to "4/20" and leaves the bar, while a total
    // of 0 fills it. Any other phase moves the bar and keeps the text.
    if (phase != 0)
      FView.SetGaugeValue(gauge, current, total);
    else if (total != 0)
      Gauge(gauge, kPreparingPage, std::to_string(current) + "/" + std::to_string(total));
    else
      FView.SetGaugeValue(gauge, 100, 100);
  }
  FView.ProcessMessages();
}

// Only asks for the stop. The dispatch stays until its termination has been handled, so Running
// remains true for a while.
void TSendAction::Cancel() {
  if (FDispatch) FDispatch->Cancel();
}

void TSendAction::AbortAndWait() {
  if (!FDispatch) return;
  FDispatch->Cancel();
  WaitForTheEnd();
}

// Handling the end clears FDispatch, and that happens inside ProcessMessages; a loop that only
// slept would never finish. The second test saves a pause when the pumping has just cleared it.
void TSendAction::WaitForTheEnd() {
  while (FDispatch) {
    FView.ProcessMessages();
    if (FDispatch) std::this_thread::sleep_for(kEndPoll);
  }
}

void TSendAction::OnUploadDone() {
  if (!FDispatch) return;
  // The thread has to be over before its file list, checksum and log are read.
  FDispatch->WaitFor();
  if (FWebChannel)
    WebOrderDone();
  else
    DirectOrderDone();
}

void TSendAction::WebOrderDone() {
  const bool missing = !fs::exists(FJob.Files.Joined);
  if (missing || FDispatch->Cancelled() || FDispatch->ErrorFlag()) {
    FOrderNumber.clear();
    FMail("Envio Web Error:\r\n" + FDispatch->LogText());
    // A cancelled order may well have no file, so only an uncancelled one gets this dialog;
    // WebOrderFailed then shows the general one in either case.
    if (missing && !FDispatch->Cancelled())
      FDialogs.Show(
          TSendNotice(TNoticeKind::Error, kCouldNotCreate, 0,
                      FJob.Files.Joined.string() + " (" + Flag(FDispatch->ErrorFlag()) + ")"));
    WebOrderFailed();
    return;
  }
  try {
    // The copy comes first: if it raises EOrderError, neither OnOrderSent nor the upload page
    // follows, yet the dispatch is dropped and the window closed as after a success.
    TWebOrder::CopyToDesktop(FJob.Files.Joined, FJob.DesktopCopy);
    Gauge(TGauge::Main, kFileGenerated);
    Gauge(TGauge::Web, kFileGenerated);
    if (OnOrderSent) OnOrderSent();
    FDialogs.Show(TSendNotice(TNoticeKind::Notice, kSavedOnDesktop, kUploadPageFollows,
                              "\r\n\"" + FJob.DesktopCopy.filename().string() +
                                  "\" del escritorio y seguir los pasos que ahí se indican"));
    FView.OpenUploadPage(FSend.WebUploadUrl(FJob.Copies, FJob.Language));
  } catch (const EOrderError&) {
    FDialogs.Show(TSendNotice(TNoticeKind::Error, kCopyError));
  }
  DropDispatch();
  FView.CloseWindow(2);
}

void TSendAction::WebOrderFailed() {
  FDialogs.Show(TSendNotice(TNoticeKind::Error, kCouldNotFinish, kTryAgain));
  Gauge(TGauge::Secondary, kSendError);
  Gauge(TGauge::WebSecondary, kGenerationError);
  DropDispatch();
}

// Reports the upload to the lab, even a cancelled or failed one, and then decides. An exception
// goes to DirectOrderFailed; a plain refusal, a cancel or a failed upload falls through to the
// send page at the end.
void TSendAction::DirectOrderDone() {
  Gauge(TGauge::Secondary, kCalculatingCrc);
  const std::vector<TPacket> sent = FDispatch->SentFiles();
  const uint32_t crc = FDispatch->TotalCrc();
  Gauge(TGauge::Secondary, kCrcCalculated);
  bool confirmed = false;
  try {
    // The lab is asked to check the checksums only if the FTP server does not verify them itself.
    confirmed = FSend.ReportSentFiles(FOrderNumber, TOrderDispatch::FileList(sent),
                                      !FDispatch->ServerVerifiesCrc(), FJob.ProfCode);
  } catch (const std::exception& error) {
    DirectOrderFailed("CRC Check FTP exception:" + FOrderNumber + "," + error.what());
    return;
  }
  if (!confirmed && !FDispatch->Cancelled())
    FMail("CRC Check FTP res=FALSE:" + FOrderNumber + ":" + std::to_string(crc) +
          ",0:upl.result=" + Flag(FDispatch->Success()) + "\r\n" + FDispatch->LogText());
  // The lab confirms any order it knows; one whose upload did not get through is not done.
  if (confirmed && !FDispatch->Cancelled() && FDispatch->Success()) {
    Gauge(TGauge::Main, kFileSent, FOrderNumber);
    Gauge(TGauge::Web, kFileGeneratedWeb);
    // The pages' messages count only the pages with photos: the last file sent ends the bar.
    FView.SetGaugeValue(TGauge::Main, 100, 100);
    // Called while the dispatch still exists, so Running is true inside the callback;
    // OrderConfirmed comes after the drop and finds it false.
    if (OnOrderSent) OnOrderSent();
    DropDispatch();
    FView.OrderConfirmed();
    return;
  }
  FView.ShowSendPage();
  Gauge(TGauge::Main, kSendingFailed);
  FView.SetGaugeValue(TGauge::Main, 0, 100);
  FView.ShowGauge(TGauge::Web, Status(0));
  DropDispatch();
}

void TSendAction::DirectOrderFailed(const std::string& mail) {
  FMail(mail);
  FOrderNumber.clear();
  FDialogs.Show(TSendNotice(TNoticeKind::Error, kCouldNotFinish, kTryAgain));
  Gauge(TGauge::Secondary, kSendError);
  Gauge(TGauge::Secondary, kOrderGenerationError);
  DropDispatch();
}

void TSendAction::DropDispatch() {
  // The event that reported the end runs inside the thread's own callback: the thread goes
  // once it has returned.
  std::shared_ptr<TOrderDispatch> ended(std::move(FDispatch));
  try {
    // The empty function exists for its capture: the dispatch is destroyed when the queue lets go
    // of the last reference.
    platform::Queue([ended] {});
  } catch (const platform::EDispatcherError&) {
    // No message loop any more: it goes with this event.
  }
  FView.ShowCancel(false);
  FView.EnableSend(true);
}

void TSendAction::Gauge(TGauge gauge, int ids, std::string detail) {
  FView.ShowGauge(gauge, Status(ids, std::move(detail)));
}

}  // namespace order
