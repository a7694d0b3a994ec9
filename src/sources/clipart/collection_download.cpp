/*
 * Asks a server for the size of a zip and downloads it through libcurl into a safe file. Both
 * requests start from the same prepared handle, so they share the protocol, redirect and error
 * rules. The body arrives chunk by chunk in a callback that enforces the size limit and reports
 * progress. The file is committed only after the whole transfer succeeds.
 */
#include "sources/clipart/collection_download.h"

#include "foundation/soap/curl_support.h"
#include "platform/safe_file.h"

namespace sources {

namespace {

constexpr long kConnectTimeoutMs = 15000;

foundation::TCurlHandle OpenAddress(const foundation::TCurlLibrary& lib,
                                    const std::string& address) {
  foundation::TCurlHandle curl(lib.EasyInit());
  if (!curl) throw EDownloadError("curl");
  lib.EasySetopt(curl.get(), CURLOPT_URL, address.c_str());
  lib.EasySetopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  lib.EasySetopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets are chosen by the server, so they need their own limit to keep them from
  // leading to another protocol.
  lib.EasySetopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  // Makes a status of 400 or above an error, so that a server's error page is not stored as the
  // zip.
  lib.EasySetopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  lib.EasySetopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  return curl;
}

struct TSink {
  platform::TSafeFile& File;
  const std::function<void(int64_t)>& OnBytes;
  uint64_t MaxBytes;
  uint64_t Written = 0;
  bool Failed = false;
};

size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
  auto& sink = *static_cast<TSink*>(user);
  const size_t bytes = size * count;
  // Taking fewer bytes than offered makes libcurl abort the transfer. With a limit of 100 and 90
  // written, a chunk of 10 still fits and one of 11 stops it.
  if (sink.Written + bytes > sink.MaxBytes) return 0;
  // A write error must not be thrown through libcurl's C code, so it becomes an abort as well.
  try {
    sink.File.Write(data, bytes);
  } catch (const std::exception&) {
    sink.Failed = true;
    return 0;
  }
  sink.Written += bytes;
  if (sink.OnBytes) sink.OnBytes(static_cast<int64_t>(bytes));
  return bytes;
}

}  // namespace

int64_t THttpCollectionDownload::Length(const std::string& address) {
  try {
    const foundation::TCurlLibrary& lib = foundation::CurlFor<EDownloadError>();
    const foundation::TCurlHandle curl = OpenAddress(lib, address);
    // Asks for the headers alone, so no body is transferred.
    lib.EasySetopt(curl.get(), CURLOPT_NOBODY, 1L);
    if (lib.EasyPerform(curl.get()) != CURLE_OK) return -1;
    curl_off_t length = -1;
    lib.EasyGetinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
  } catch (const std::exception&) {
    return -1;
  }
}

void THttpCollectionDownload::Get(const std::string& address, const std::filesystem::path& file,
                                  const std::function<void(int64_t bytes)>& onBytes) {
  platform::TSafeFile target(file);
  TSink sink{target, onBytes, FMaxBytes};
  const foundation::TCurlLibrary& lib = foundation::CurlFor<EDownloadError>();
  const foundation::TCurlHandle curl = OpenAddress(lib, address);
  lib.EasySetopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteChunk);
  lib.EasySetopt(curl.get(), CURLOPT_WRITEDATA, &sink);
  const CURLcode code = lib.EasyPerform(curl.get());
  // Throwing here skips the commit, so a partial body is never committed as the file.
  if (code != CURLE_OK) throw EDownloadError(lib.EasyStrerror(code));
  target.Commit();
}

}  // namespace sources
