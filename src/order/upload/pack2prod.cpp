/*
 * Runs the upload of one order on its own thread, from the queued images to the trailer. Run picks
 * a sink, local file or FTP, and feeds it through one TPackageWriter: batches of images, the
 * zipped definition, the preview, the fonts and the trailer, each step only when those before it
 * succeeded. The caller steers the thread through the atomic flags FGo, FAbort and FTerminate,
 * while messages and errors go back through the main thread. Source files are deleted after
 * delivery, which in local mode means after the commit.
 */
#include "order/upload/pack2prod.h"

#include <cmath>
#include <system_error>

#include "foundation/settings/settings.h"
#include "order/upload/ftp_package_sink.h"
#include "order/upload/local_package_sink.h"
#include "order/upload/order_error.h"
#include "order/upload/order_names.h"
#include "order/upload/package_writer.h"
#include "order/upload/packet_queue.h"
#include "packages/package.h"
#include "packages/zip_archive.h"
#include "platform/main_thread.h"

namespace order {
namespace {

namespace fs = std::filesystem;

// Passed to the writer with each production image; the fixed files pass an empty folder.
constexpr const char* kImageFolder = "IMA_SRC";
constexpr const char* kZippedDefinition = "album.zef";

// "album.zef": the definition zipped under the package password, as the package readers
// expect it.
void ZipDefinition(const fs::path& definition, const fs::path& zef) {
  std::error_code error;
  // The archive is opened in create-or-modify mode, so an older zef has to be gone first. The
  // result of remove is not looked at: whether the file still exists decides.
  fs::remove(zef, error);
  if (fs::exists(zef, error)) throw EOrderError("unable to delete " + zef.string());
  try {
    packages::TZipArchive zip(zef, packages::TZipArchive::omCreateOrModify);
    zip.SetPassword(foundation::PackagePassword());
    zip.AddFile(definition.filename().string(), definition, true);
    zip.Close();
  } catch (const std::exception& e) {
    throw EOrderError(std::string("Zip def failed:") + e.what());
  }
}

void RemoveQuietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

}  // namespace

// FGo starts as true in FTP mode, so sending begins while images are still being queued; a local
// run waits for FinishUpload. The FTP object is made here so that a bad id or number raises in the
// caller and not on the thread.
TPack2Prod::TPack2Prod(bool localMode, TPack2ProdFiles files, TPackageTexts texts,
                       std::optional<TOrderFtpAccount> account, std::shared_ptr<TPacketQueue> queue,
                       TUploadTimings timings)
    : FLocalMode(localMode),
      FFiles(std::move(files)),
      FTexts(std::move(texts)),
      FQueue(std::move(queue)),
      FTimings(timings),
      FGo(!localMode) {
  if (FLocalMode) return;
  if (!account) throw EOrderError("An FTP upload needs the order's FTP account");
  FFtp = std::make_unique<TOrderFtp>(std::move(*account), FTexts.DistributorId, FTexts.OrderNumber,
                                     FLog, FTimings, FAbort);
}

TPack2Prod::~TPack2Prod() {
  if (!FThread.joinable()) return;
  // The flags are set before the join: FGo releases a local run still waiting to begin, and the
  // other two end the batch loop.
  FAbort = true;
  FGo = true;
  FTerminate = true;
  FThread.join();
}

void TPack2Prod::Start() {
  FThread = std::thread([this] { Execute(); });
}

void TPack2Prod::FinishUpload(bool abort) {
  if (!FThread.joinable()) return;
  {
    std::unique_lock lock(FStartMutex);
    FStartedChanged.wait(lock, [this] { return FStarted; });
  }
  FGo = true;
  // Set before FTerminate, so a thread that leaves the batch loop because of FTerminate also finds
  // the abort when Run checks it next.
  if (abort) FAbort = true;
  FTerminate = true;
}

void TPack2Prod::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

std::vector<TPacket> TPack2Prod::SentFiles() const {
  // The thread may be adding a packet at this moment, so the list is copied under the lock.
  std::lock_guard lock(FSentMutex);
  return FSent;
}

void TPack2Prod::Execute() {
  // An exception that left the thread function would end the whole process, so it becomes a logged
  // failure here.
  try {
    Run();
  } catch (const std::exception& e) {
    FLog.Add(std::string("Execute: ") + e.what());
    FSuccess = false;
  }
  if (FFtp) {
    FFtp->OnProgress = nullptr;  // it followed the writer of Run
    FFtp->Close();
  }
  if (OnTerminate) {
    try {
      platform::Queue(OnTerminate);
    } catch (const platform::EDispatcherError&) {
      // Nobody follows the upload any more.
    }
  }
}

void TPack2Prod::Run() {
  {
    std::lock_guard lock(FStartMutex);
    FStarted = true;
  }
  FStartedChanged.notify_all();
  while (!FGo) std::this_thread::sleep_for(FTimings.GoPoll);
  FLog.Add("Execute");
  bool failed = false;
  // A local package not committed goes with its sink at the end of the run.
  std::unique_ptr<IPackageSink> sink;
  if (FLocalMode) {
    try {
      sink = std::make_unique<TLocalPackageSink>(FFiles.Joined);
    } catch (const std::exception& e) {
      FLog.Add(std::string("**********CreateStream:") + e.what() + "*******");
      Report(e.what());
      Post(kMsgFinishing, 0, 0);
      return;
    }
  } else {
    auto ftpSink = std::make_unique<TFtpPackageSink>(*FFtp, FFiles.Joined.parent_path());
    ftpSink->OnSent = [this](const TPacket& packet) {
      std::lock_guard lock(FSentMutex);
      FSent.push_back(packet);
    };
    sink = std::move(ftpSink);
    // Set before Open, which already reports its failures through it.
    FFtp->OnError = [this](const std::string& text) { TellError(text); };
    failed = !FFtp->Open(false);
    FVerifiesCrc = FFtp->VerifiesCrc();
  }
  TPackageWriter writer(*sink);
  if (FFtp) FFtp->OnProgress = [this, &writer](int64_t written) { Progress(writer, written); };

  if (!failed) failed = !SendBatches(writer);
  FLog.Add("PACKETS COUNT:" + std::to_string(FStreams));
  // SendBatches returns true on an abort as well; here it becomes a failure, so that no fixed file
  // or trailer follows.
  if (FAbort) failed = true;
  if (!failed) failed = !SendDefinition(writer);
  if (!failed) {
    Post(kMsgPreview, 0, 0);
    failed = !SendFixedFile(writer, FFiles.Preview, "THUMBS_FILE", "thumbsfile");
    if (!failed) Delivered({FFiles.Preview});
  }
  if (!failed) {
    Post(kMsgFonts, 0, 0);
    // Unlike the preview, the font file is not handed to Delivered and stays on disk.
    failed = !SendFixedFile(writer, FFiles.Fonts, "FONTS_FILE", "fontsfile");
  }
  Post(kMsgFinishing, 0, 0);
  if (!failed) failed = !SendTrailer(writer, *sink);
  // Stored after a failure too, with whatever value the failed step left in the register.
  FCrcRegister = writer.CrcRegister();
  FSuccess = !failed;
}

bool TPack2Prod::SendBatches(TPackageWriter& writer) {
  for (;;) {
    const std::vector<TFileSaved> batch = NextBatch();
    if (!batch.empty() && !SendBatch(writer, batch)) return false;
    // The queue is counted again because an image may arrive after the batch was taken: if the
    // batch was empty and the producer then adds one image and sets FTerminate, the count of 1
    // keeps the loop going.
    if (FTerminate && batch.empty() && FQueue->Count() == 0) {
      FLog.Add("terminated and no more files");
      return true;
    }
    if (FAbort) return true;
  }
}

std::vector<TFileSaved> TPack2Prod::NextBatch() {
  // Each upload carries several images, so the FTP exchanges stay few.
  for (int i = 0; !FLocalMode && i < kBatchWaits; ++i) {
    FLog.Add("CreaStream:" + std::to_string(FQueue->Count()));
    // With 300,000 bytes queued the thread waits, at most kBatchWaits times; with 600,000 it goes
    // on at once. The limit only ends the wait and does not cap the size of a batch.
    if (FQueue->QueuedBytes() > kBatchBytes || FTerminate || FAbort) break;
    std::this_thread::sleep_for(FTimings.BatchWait);
  }
  return FQueue->TakeAll();
}

bool TPack2Prod::SendBatch(TPackageWriter& writer, const std::vector<TFileSaved>& batch) {
  std::vector<fs::path> joined;
  try {
    writer.BeginPart();
    for (const TFileSaved& item : batch) {
      writer.AddFile(item.Path, kImageFolder, item.ImageNumber, item.ImageCount);
      joined.push_back(item.Path);
    }
  } catch (const std::exception& e) {
    FLog.Add(std::string("**********CreateStream:") + e.what() + "*******");
    Report(e.what());
    writer.SetCrcRegister(kCrcRegisterStart);
    return false;
  }
  // Counts the batches joined and about to be sent, so one that then fails is included; the fixed
  // files are not.
  ++FStreams;
  // Progress posts images only while this is set, which keeps the fixed files sent later from
  // being taken for images. The clock covers the whole of EndPart, including any retries in it.
  FTransferring = true;
  FTransferStart = std::chrono::steady_clock::now();
  try {
    writer.EndPart();
  } catch (const std::exception& e) {
    FTransferring = false;
    StepFailed(writer, "PUT STREAM", e.what());
    return false;
  }
  FTransferring = false;
  Transferred(writer);
  Delivered(std::move(joined));
  return true;
}

bool TPack2Prod::SendDefinition(TPackageWriter& writer) {
  Post(kMsgDefinition, 0, 0);
  const fs::path zef = FFiles.Definition.parent_path() / kZippedDefinition;
  try {
    ZipDefinition(FFiles.Definition, zef);
  } catch (const std::exception& e) {
    StepFailed(writer, "PUT DEF_FILE", e.what());
    Report("deffile");
    return false;
  }
  if (!SendFixedFile(writer, zef, "DEF_FILE", "deffile")) return false;
  Delivered({FFiles.Definition, zef});
  return true;
}

// A missing file is reported by mail and event, while a failed send goes through StepFailed, which
// only logs and sets the error flag.
bool TPack2Prod::SendFixedFile(TPackageWriter& writer, const fs::path& file,
                               const std::string& step, const std::string& missing) {
  std::error_code error;
  // With an error code the test gives false instead of raising, so a file that cannot be examined
  // counts as missing.
  if (!fs::is_regular_file(file, error)) {
    Report(missing);
    writer.SetCrcRegister(writer.CrcRegister() + 1);
    return false;
  }
  try {
    writer.BeginPart();
    writer.AddFile(file, "");
    writer.EndPart();
  } catch (const std::exception& e) {
    StepFailed(writer, "PUT " + step, e.what());
    return false;
  }
  return true;
}

bool TPack2Prod::SendTrailer(TPackageWriter& writer, IPackageSink& sink) {
  try {
    writer.WriteTrailer(FTexts);
    sink.Commit();
  } catch (const std::exception& e) {
    StepFailed(writer, "PUT HEADER", e.what());
    return false;
  }
  // Reached only after a successful commit: when it fails, the sources of a local package are
  // kept. In FTP mode the list is empty, as Delivered has removed the files already.
  DeleteDelivered();
  return true;
}

void TPack2Prod::StepFailed(TPackageWriter& writer, const std::string& step,
                            const std::string& error) {
  // A cancel is no failure to wait out.
  if (!FAbort) std::this_thread::sleep_for(FTimings.ErrorPause);
  FLog.Add("**********" + step + " ERROR:" + error + "*******");
  // The register must never look like that of a good package.
  if (!writer.PartJoined()) writer.SetCrcRegister(1);
  // Set only here: a batch that cannot be joined or a missing fixed file ends the upload without
  // this flag.
  FErrorFlag = true;
}

// For order 345 and "thumbsfile" the text is "Error de envio: 345,thumbsfile".
void TPack2Prod::Report(const std::string& what) {
  const std::string text = "Error de envio: " + FTexts.OrderNumber + "," + what;
  FLog.Add(text);
  packages::SendLogMail("FTP PUT", text);
  TellError(text);
}

void TPack2Prod::Delivered(std::vector<fs::path> files) {
  // A local package is delivered only by its commit.
  for (fs::path& file : files) {
    if (FLocalMode)
      FToDelete.push_back(std::move(file));
    else
      RemoveQuietly(file);
  }
}

void TPack2Prod::DeleteDelivered() {
  for (const fs::path& file : FToDelete) RemoveQuietly(file);
  FToDelete.clear();
}

void TPack2Prod::Progress(TPackageWriter& writer, int64_t written) {
  if (!FTransferring) return;
  const TOffsetPag* current = nullptr;
  // The last file that starts at or before written wins, which relies on rising offsets: with
  // files at 0, 1000 and 2500, 1200 bytes select the second. A retry counts from 0 again, so an
  // earlier image may be posted once more.
  for (const TOffsetPag& file : writer.PartFiles())
    if (file.Offset <= written) current = &file;
  if (current != nullptr && current->ImageNumber != FLastImage) {
    FLastImage = current->ImageNumber;
    Post(kMsgImage, current->ImageNumber, current->ImageCount);
  }
}

void TPack2Prod::Transferred(const TPackageWriter& writer) {
  // The bytes the socket takes run ahead of those the server has read by all the buffers in
  // between; only an image stream the server has answered for measures the line (the small
  // fixed files are mostly exchanges of commands).
  if (FLocalMode) return;
  for (const TOffsetPag& file : writer.PartFiles()) FBytesSent += file.Size;
  FSecondsSending +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - FTransferStart).count();
  if (FSecondsSending <= 0 || FBytesSent <= 0) return;
  // The totals run over all image streams so far: 2,048,000 bytes in 4 seconds are 2000 KB and
  // post 500.
  Post(kMsgSpeed, std::llround(static_cast<double>(FBytesSent) / 1024 / FSecondsSending), 0);
}

void TPack2Prod::Post(int message, int64_t first, int64_t second) const {
  if (!OnPost) return;
  try {
    // The handler and the numbers are copied into the queued call, so it does not touch this
    // object, which may be gone when the call runs.
    platform::Queue([post = OnPost, message, first, second] { post(message, first, second); });
  } catch (const platform::EDispatcherError&) {
    // Nobody follows the upload any more.
  }
}

void TPack2Prod::TellError(const std::string& text) {
  if (!OnError) return;
  try {
    // Here text is captured by reference, which relies on Synchronize returning only once the
    // handler has run. What the handler raises is logged and does not stop the upload.
    platform::Synchronize([this, &text] { OnError(text); });
  } catch (const std::exception& e) {
    FLog.Add(std::string("OnError: ") + e.what());
  }
}

}  // namespace order
