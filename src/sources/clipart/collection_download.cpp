#include "sources/clipart/collection_download.h"

#include <curl/curl.h>

#include <memory>

#include "platform/safe_file.h"

namespace sources {

namespace {

constexpr long kConnectTimeoutMs = 15000;

using TCurl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

TCurl OpenAddress(const std::string& address) {
  TCurl curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw EDownloadError("curl");
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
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
  if (sink.Written + bytes > sink.MaxBytes) return 0;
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
    TCurl curl = OpenAddress(address);
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    if (curl_easy_perform(curl.get()) != CURLE_OK) return -1;
    curl_off_t length = -1;
    curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
  } catch (const std::exception&) {
    return -1;
  }
}

void THttpCollectionDownload::Get(const std::string& address, const std::filesystem::path& file,
                                  const std::function<void(int64_t bytes)>& onBytes) {
  platform::TSafeFile target(file);
  TSink sink{target, onBytes, FMaxBytes};
  TCurl curl = OpenAddress(address);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteChunk);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) throw EDownloadError(curl_easy_strerror(code));
  target.Commit();
}

}  // namespace sources
