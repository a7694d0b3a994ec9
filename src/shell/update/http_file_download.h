#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {
class TSafeFile;
}

namespace shell {

// A transfer that did not bring the announced file: no connection, a status other than 2xx, or
// a size other than the announced one.
class EDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One GET of an http or https address into a file being written, redirects followed. The
// answer counts only with a 2xx status and exactly the announced number of bytes, so an error
// page never takes the place of the file; the caller commits the file only after Run.
//
//   THttpFileDownload download(url, size);
//   download.OnProgress = [](int64_t read) { ... };
//   download.Run(file);  // raises EDownloadError, or the file's own write error
class THttpFileDownload {
 public:
  THttpFileDownload(std::string url, int64_t announcedBytes);

  void Run(platform::TSafeFile& file) const;

  // The bytes read so far, as they come.
  std::function<void(int64_t bytesRead)> OnProgress;

  static constexpr int kConnectTimeoutMs = 10000;

 private:
  std::string FUrl;
  int64_t FAnnouncedBytes;
};

}  // namespace shell
