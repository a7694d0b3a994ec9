#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace shell {

// The download of a new manual over the one beside the executable. The bytes go to a
// temporary file beside it, which replaces "manual.pdf" only when the answer had a 2xx status
// and the announced size: a failed or short download, or an error page, leaves the old manual.
//
//   TManualDownload download(offer.Url, offer.SizeBytes, exeDir / "manual.pdf");
//   download.OnProgress = [](int64_t read) { ... };
//   download.Run();
class TManualDownload {
 public:
  // url: a whole address, as the manual check offers it.
  TManualDownload(std::string url, int64_t announcedBytes, std::filesystem::path manualFile);

  // Raises EDownloadError when the transfer failed, platform::EFileWriteError when the manual
  // could not be written.
  void Run() const;

  std::function<void(int64_t bytesRead)> OnProgress;

  // The address to ask: one without a scheme gets the installation's ("https://" or "http://").
  static std::string DownloadUrl(const std::string& url, const std::string& scheme);

 private:
  std::string FUrl;
  int64_t FAnnouncedBytes;
  std::filesystem::path FManualFile;
};

}  // namespace shell
