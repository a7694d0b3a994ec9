/*
 * Downloads one file through libcurl straight into a file being written, holding it to the
 * announced size. Run sets up the transfer, libcurl hands each piece to WriteChunk, and the
 * TTransfer between them carries the count and any failure back to Run.
 */
#include "shell/update/http_file_download.h"

#include <exception>

#include "foundation/soap/curl_support.h"
#include "platform/safe_file.h"

namespace shell {

namespace {

struct TTransfer {
  platform::TSafeFile& file;
  int64_t limit;
  int64_t read = 0;
  const std::function<void(int64_t)>& progress;
  std::string error;
  std::exception_ptr writeError;
};

// Returning fewer bytes than were offered makes libcurl stop the transfer. A write exception must
// not pass through libcurl's C code, so it is kept here and rethrown by Run.
size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  // Checked before writing: with 1000 bytes announced and 900 read, a piece of 200 is refused
  // whole.
  if (transfer.read + int64_t(bytes) > transfer.limit) {
    transfer.error = "El fichero descargado es mayor que el anunciado";
    return 0;
  }
  try {
    transfer.file.Write(data, bytes);
  } catch (const std::exception&) {
    transfer.writeError = std::current_exception();
    return 0;
  }
  transfer.read += int64_t(bytes);
  if (transfer.progress) transfer.progress(transfer.read);
  return bytes;
}

}  // namespace

THttpFileDownload::THttpFileDownload(std::string url, int64_t announcedBytes)
    : FUrl(std::move(url)), FAnnouncedBytes(announcedBytes) {}

void THttpFileDownload::Run(platform::TSafeFile& file) const {
  // The values follow the order of TTransfer's fields, so reordering those means changing this
  // line.
  TTransfer transfer{file, FAnnouncedBytes, 0, OnProgress, {}, {}};
  const foundation::TCurlLibrary& lib = foundation::CurlFor<EDownloadError>();
  foundation::TCurlHandle curl(lib.EasyInit());
  if (!curl) throw EDownloadError("No se pudo preparar la descarga");
  foundation::SetSharedCurlOptions(curl.get(), "");
  lib.EasySetopt(curl.get(), CURLOPT_URL, FUrl.c_str());
  lib.EasySetopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  lib.EasySetopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  lib.EasySetopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(kConnectTimeoutMs));
  // A transfer below 1 byte per second for 30 seconds is given up, while a slow one that still
  // moves is not stopped by this limit.
  lib.EasySetopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  lib.EasySetopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 30L);
  lib.EasySetopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteChunk);
  lib.EasySetopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  const CURLcode code = lib.EasyPerform(curl.get());
  // The kept write error comes first, because libcurl would report it only as a general write
  // failure. The size message likewise goes before libcurl's text.
  if (transfer.writeError) std::rethrow_exception(transfer.writeError);
  if (code != CURLE_OK)
    throw EDownloadError(transfer.error.empty() ? lib.EasyStrerror(code) : transfer.error);
  // Too many bytes already ended in WriteChunk, so this catches an answer that was too short.
  if (transfer.read != FAnnouncedBytes)
    throw EDownloadError("El fichero descargado no tiene el tamaño anunciado");
}

}  // namespace shell
