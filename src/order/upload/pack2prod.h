#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "order/upload/order_ftp.h"
#include "order/upload/package_directory.h"
#include "order/upload/packet.h"
#include "order/upload/upload_log.h"
#include "order/upload/upload_timings.h"

namespace order {

class IPackageSink;
class TPackageWriter;
class TPacketQueue;
struct TFileSaved;

// Progress messages of the upload, posted to the window that follows it.
enum TPack2ProdMessage : int {
  kMsgImage = 1001,       // the bytes sent reach another image: image number, image count
  kMsgSpeed = 1002,       // KB/s rounded, 0
  kMsgFinishing = 1003,   // before the trailer (always)
  kMsgPreview = 1004,     // before the preview archive
  kMsgDefinition = 1005,  // before the album definition
  kMsgFonts = 1006,       // before the font file
};

// The files of an order besides its production images.
struct TPack2ProdFiles {
  std::filesystem::path Joined;      // local mode: the package file; FTP mode: its folder holds
                                     // the parts while they are sent
  std::filesystem::path Definition;  // "album.def", zipped into "album.zef" beside it
  std::filesystem::path Preview;     // "thumbs.zip"
  std::filesystem::path Fonts;       // "FONTS.DAT"
};

// The production upload: a thread that takes the images the export queues, joins them into
// streams and sends them into the order folder (or, in local mode, into one package file),
// then "album.zef", the preview archive, the font file and the directory with its trailer. The
// bytes, in order, are one compiled package. Progress goes out through OnPost, queued on the
// main thread; failures through OnError, synchronised with it; the end through OnTerminate,
// queued. The production images are deleted once their bytes are delivered.
//
//   TPack2Prod upload(false, files, texts, account, queue);
//   upload.Start();
//   ... queue->Add(image) while the export runs ...
//   upload.FinishUpload(failed);
//   upload.WaitFor();  // then Success(), SentFiles(), CrcRegister(), LogText()
class TPack2Prod {
 public:
  static constexpr int64_t kBatchBytes = 512000;
  static constexpr int kBatchWaits = 3;

  // Raises EOrderError when the distributor id or the order number may not go into the FTP
  // commands, or when FTP mode lacks its account.
  TPack2Prod(bool localMode, TPack2ProdFiles files, TPackageTexts texts,
             std::optional<TOrderFtpAccount> account, std::shared_ptr<TPacketQueue> queue,
             TUploadTimings timings = {});
  // Aborts a running upload and waits for it.
  ~TPack2Prod();
  TPack2Prod(const TPack2Prod&) = delete;
  TPack2Prod& operator=(const TPack2Prod&) = delete;

  std::function<void(int message, int64_t first, int64_t second)> OnPost;
  std::function<void(const std::string& text)> OnError;
  std::function<void()> OnTerminate;

  // Starts the thread; set the events first.
  void Start();
  // The producer is done (or failed: abort): the thread drains the queue, sends the fixed
  // files and ends. Waits until the thread has started; nothing before Start.
  void FinishUpload(bool abort);
  // Stops at once: the running transfer is aborted and nothing further is sent.
  void Abort() { FAbort = true; }
  void WaitFor();

  // Results, once the thread has ended.
  bool Success() const { return FSuccess; }
  bool ErrorFlag() const { return FErrorFlag; }
  uint32_t CrcRegister() const { return FCrcRegister; }
  bool ServerVerifiesCrc() const { return FVerifiesCrc; }
  std::vector<TPacket> SentFiles() const;
  std::string LogText() const { return FLog.Text(); }

 private:
  void Execute();
  void Run();
  bool SendBatches(TPackageWriter& writer);
  std::vector<TFileSaved> NextBatch();
  bool SendBatch(TPackageWriter& writer, const std::vector<TFileSaved>& batch);
  bool SendDefinition(TPackageWriter& writer);
  bool SendFixedFile(TPackageWriter& writer, const std::filesystem::path& file,
                     const std::string& step, const std::string& missing);
  bool SendTrailer(TPackageWriter& writer, IPackageSink& sink);
  void StepFailed(TPackageWriter& writer, const std::string& step, const std::string& error);
  // The error mail and the error event: "Error de envio: " + order number + "," + what.
  void Report(const std::string& what);
  void Delivered(std::vector<std::filesystem::path> files);
  void DeleteDelivered();
  void Progress(TPackageWriter& writer, int64_t written);
  // After an image stream the server accepted: the speed over every such stream so far.
  void Transferred(const TPackageWriter& writer);
  void Post(int message, int64_t first, int64_t second) const;
  void TellError(const std::string& text);

  const bool FLocalMode;
  const TPack2ProdFiles FFiles;
  const TPackageTexts FTexts;
  const std::shared_ptr<TPacketQueue> FQueue;
  const TUploadTimings FTimings;
  TUploadLog FLog;
  std::atomic<bool> FGo;
  std::atomic<bool> FAbort{false};
  std::atomic<bool> FTerminate{false};
  std::mutex FStartMutex;
  std::condition_variable FStartedChanged;
  bool FStarted = false;
  std::unique_ptr<TOrderFtp> FFtp;
  std::thread FThread;

  // Thread state.
  std::vector<std::filesystem::path> FToDelete;  // delivered in local mode, until the commit
  bool FTransferring = false;
  std::chrono::steady_clock::time_point FTransferStart;
  int32_t FLastImage = -1;
  int64_t FBytesSent = 0;
  double FSecondsSending = 0;
  int64_t FStreams = 0;
  mutable std::mutex FSentMutex;
  std::vector<TPacket> FSent;

  // Results.
  std::atomic<bool> FSuccess{false};
  std::atomic<bool> FErrorFlag{false};
  std::atomic<uint32_t> FCrcRegister{0xFFFFFFFF};
  std::atomic<bool> FVerifiesCrc{false};
};

}  // namespace order
