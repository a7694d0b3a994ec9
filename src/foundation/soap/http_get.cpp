/*
 * Fetches one page into memory with a fresh libcurl handle per call. HttpGet sets the options,
 * EasyPerform blocks while Collect gathers the body up to a cap, and a transport error or a status
 * outside 200 to 299 becomes EHttpGetError.
 */
#include "foundation/soap/http_get.h"

#include "foundation/soap/curl_support.h"

namespace foundation {

namespace {

struct TBody {
  std::string Text;
  size_t Cap;
};

size_t Collect(char* data, size_t size, size_t count, void* target) {
  auto& body = *static_cast<TBody*>(target);
  const size_t bytes = size * count;
  // A body of exactly Cap bytes still passes; with the default cap of 1048576, one byte more is
  // refused.
  if (body.Text.size() + bytes > body.Cap) return 0;  // ends the transfer with a write error
  body.Text.append(data, bytes);
  return bytes;
}

}  // namespace

std::string HttpGet(const std::string& url, int connectTimeoutMs, int receiveTimeoutMs,
                    size_t maxBytes) {
  const TCurlLibrary& lib = CurlFor<EHttpGetError>();
  const TCurlHandle handle(lib.EasyInit());
  if (!handle) throw EHttpGetError("The HTTP transport cannot be initialised.");
  CURL* curl = handle.get();
  TBody body{{}, maxBytes};
  // Starts empty so that the failure branch can tell whether libcurl wrote a message here or the
  // general text for the code is needed.
  char error[CURL_ERROR_SIZE] = "";
  lib.EasySetopt(curl, CURLOPT_URL, url.c_str());
  lib.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.EasySetopt(curl, CURLOPT_MAXREDIRS, 10L);
  SetSharedCurlOptions(curl, {});
  lib.EasySetopt(curl, CURLOPT_ERRORBUFFER, error);
  lib.EasySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  lib.EasySetopt(curl, CURLOPT_WRITEDATA, &body);
  SetCancelCheck(curl);
  // Zero selects libcurl's own connect limit of 300 seconds. With 5000 and 5000 the whole transfer
  // below may take 10000 ms.
  lib.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
  // The read time-out bounds the whole transfer: these pages are a few hundred bytes.
  lib.EasySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(connectTimeoutMs + receiveTimeoutMs));
  const CURLcode code = lib.EasyPerform(curl);
  if (code != CURLE_OK) {
    const std::string detail = error[0] != '\0' ? error : lib.EasyStrerror(code);
    throw EHttpGetError("The request to " + url + " failed: " + detail);
  }
  long status = 0;
  lib.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299)
    throw EHttpGetError("The server at " + url + " answered with HTTP status " +
                        std::to_string(status) + ".");
  return std::move(body.Text);
}

}  // namespace foundation
