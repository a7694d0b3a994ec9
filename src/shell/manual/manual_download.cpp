/*
 * Fetches a manual over HTTP into a TSafeFile and commits it at the end.
 */
#include "shell/manual/manual_download.h"

#include "platform/safe_file.h"
#include "shell/update/http_file_download.h"

namespace shell {

TManualDownload::TManualDownload(std::string url, int64_t announcedBytes,
                                 std::filesystem::path manualFile)
    : FUrl(std::move(url)), FAnnouncedBytes(announcedBytes), FManualFile(std::move(manualFile)) {}

std::string TManualDownload::DownloadUrl(const std::string& url, const std::string& scheme) {
  return url.find("://") == std::string::npos ? scheme + url : url;
}

void TManualDownload::Run() const {
  platform::TSafeFile file(FManualFile);
  THttpFileDownload download(FUrl, FAnnouncedBytes);
  download.OnProgress = OnProgress;
  download.Run(file);
  // A raise from the download skips this step, so the old manual stays.
  file.Commit();
}

}  // namespace shell
