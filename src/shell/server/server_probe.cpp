/*
 * Sends one GET to the root of a server's address through the shared curl library and turns the
 * outcome into online or offline. While the transfer runs, two callbacks fill the body and status
 * text that IsServerOnline holds on its stack. The result, the response code and those two strings
 * then decide the return value and the log lines.
 */
#include "shell/server/server_probe.h"

#include "foundation/soap/curl_support.h"
#include "foundation/soap/server_url.h"

namespace shell {
namespace {

// Curl takes a return value other than the number of bytes offered as a write error and aborts, so
// the full count is returned.
size_t Collect(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The status line's text after the code ("Forbidden"), from the header lines.
size_t StatusText(char* data, size_t size, size_t count, void* text) {
  const std::string_view line(data, size * count);
  // Curl calls this once per header line. After a redirect the next response brings its own status
  // line, so the text of the last response stays.
  if (line.starts_with("HTTP/")) {
    const size_t code = line.find(' ');
    // In "HTTP/1.1 403 Forbidden" the spaces are at 8 and 12, and the text starts at 13. A status
    // line without a second space gives an empty text.
    const size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    std::string& out = *static_cast<std::string*>(text);
    out = reason == std::string_view::npos ? "" : std::string(line.substr(reason + 1));
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
  }
  return size * count;
}

}  // namespace

TServerProbe::TServerProbe(int connectTimeoutMs, TLog log)
    : FConnectTimeout(connectTimeoutMs), FLog(std::move(log)) {}

bool TServerProbe::IsServerOnline(std::string_view url) const {
  const foundation::TCurlLibrary* lib = nullptr;
  // Without the curl library the server counts as offline, and the closing log block below is not
  // written.
  try {
    lib = &foundation::TCurlLibrary::Shared();
  } catch (const foundation::ECurlUnavailable& unavailable) {
    FLog(std::string("Connect failed: ") + unavailable.what());
    return false;
  }
  const foundation::TCurlHandle curl(lib->EasyInit());
  const std::string root = foundation::TServerUrl::Parse(url).Root();
  std::string body, statusText;
  lib->EasySetopt(curl.get(), CURLOPT_URL, root.c_str());
  lib->EasySetopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FConnectTimeout));
  // This limit covers the whole transfer including the connection, so the connect allowance is
  // added: 5000 ms to connect gives 15000 ms in total.
  lib->EasySetopt(curl.get(), CURLOPT_TIMEOUT_MS,
                  static_cast<long>(FConnectTimeout + kReadTimeoutMs));
  lib->EasySetopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  lib->EasySetopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  lib->EasySetopt(curl.get(), CURLOPT_WRITEDATA, &body);
  lib->EasySetopt(curl.get(), CURLOPT_HEADERFUNCTION, StatusText);
  lib->EasySetopt(curl.get(), CURLOPT_HEADERDATA, &statusText);
  foundation::SetSharedCurlOptions(curl.get(), {});
  const CURLcode result = lib->EasyPerform(curl.get());
  long code = 0;
  // The code stays 0 when no response arrived.
  lib->EasyGetinfo(curl.get(), CURLINFO_RESPONSE_CODE, &code);

  bool online = false;
  if (result != CURLE_OK) {
    FLog(std::string("Connect failed: ") + lib->EasyStrerror(result));
  } else if (code >= 200 && code < 400) {
    online = true;
  } else if (code == 403) {
    online = true;
    FLog("Connect  403:Forbidden");
  } else {
    FLog("Connect failed: HTTP/1.1 " + std::to_string(code) + " " + statusText);
  }
  FLog("AuthProxyRetries:0");
  FLog("AuthRetries:0");
  FLog("proxyserver:");
  FLog("proxyusername:");
  FLog("Dorequest response code:" + std::to_string(code));
  FLog("Dorequest response text:" + statusText);
  FLog("Dorequest ok: " + body);
  return online;
}

}  // namespace shell
