#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ftp/ftp_client.h"
#include "shell/download/file_download.h"

namespace shell {

// The template download: fetches files by FTP into "<local>_temp", checks each against the
// server's XCRC when the server offers it (else against its SIZE answer), and only then renames
// it to its local name, so a template file exists only complete. Files already present are not
// fetched. Status and progress reach the main thread through synchronised calls.
class TImportC {
 public:
  TImportC() = default;
  TImportC(const TImportC&) = delete;
  TImportC& operator=(const TImportC&) = delete;

  void Setup(const std::string& host, const std::string& user, const std::string& folder,
             bool passive, int port, const std::string& password);
  void AddFile(TfileDownload file);
  // Set on the main thread (by the progress receiver or a close); read at each progress report.
  void SetAbortFlag(std::shared_ptr<std::atomic<bool>> abort) { FAbort = std::move(abort); }

  std::function<void(const std::string& text)> OnStatus;
  std::function<void(int percent, bool& abort, const std::string& remaining, double speed)>
      OnProgress;
  // On the main thread once the thread has ended, with the outcome.
  std::function<void(bool success)> OnTerminate;

  // Runs Execute on a thread of its own, which frees the object when done.
  static void Start(std::unique_ptr<TImportC> import);
  // The whole download on the calling thread; events go through the main-thread dispatcher.
  void Execute();

  bool Success() const { return FSuccess; }
  const std::string& LastError() const { return FLastError; }

  // "%2d: h. %2d: min. %2d sec." of a count of seconds.
  static std::string RemainingText(int64_t seconds);

 private:
  void Transfer();
  void FetchFile(foundation::IFtpClient& ftp, const TfileDownload& file, bool machine);
  // Changes into the folder after checking that the current one lists it.
  void EnterFolder(foundation::IFtpClient& ftp, const std::string& name, bool machine);
  void ReceiveInto(foundation::IFtpClient& ftp, const std::string& name,
                   const std::filesystem::path& temp);
  void Verify(foundation::IFtpClient& ftp, const std::string& name,
              const std::filesystem::path& temp, int64_t size);
  void Progress(int64_t bytes);
  void Status(const std::string& text);

  std::string FHost, FUser, FPassword, FFolder;
  bool FPassive = false;
  int FPort = 21;
  std::vector<TfileDownload> FFiles;
  std::shared_ptr<std::atomic<bool>> FAbort = std::make_shared<std::atomic<bool>>(false);
  std::optional<bool> FOffersCrc;
  int64_t FStartMs = 0;
  int64_t FCurrentTotal = 0;
  double FSpeed = 0;
  bool FSuccess = true;
  std::string FLastError;
};

}  // namespace shell
