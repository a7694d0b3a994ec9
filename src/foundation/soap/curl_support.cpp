#include "foundation/soap/curl_support.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"
#include "foundation/soap/transfer_cancel.h"

namespace foundation {

void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void AppendCurlList(TCurlList& list, const std::string& line) {
  list.reset(curl_slist_append(list.release(), line.c_str()));
}

std::string NoProxyHosts() {
  static constexpr const char* kLoopback = "localhost,127.0.0.0/8,::1";
  const char* list = std::getenv("no_proxy");
  if (list == nullptr) list = std::getenv("NO_PROXY");
  if (list == nullptr || *list == '\0') return kLoopback;
  // libcurl takes "*" for every host only when it stands alone.
  if (std::string_view(list) == "*") return "*";
  return std::string(list) + "," + kLoopback;
}

void SetSharedCurlOptions(CURL* curl, const std::string& trustedCertificates) {
  // Set explicitly, this list replaces the one libcurl would read from the environment.
  const std::string noProxy = NoProxyHosts();
  curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // libcurl copies the text; the system's folder of authorities (CAPATH) stays in use beside it.
  const std::string trusted =
      trustedCertificates.empty()
          ? TSoapSettings::ReadTrustedCertificates(TConnectSettings::DefaultFile()).string()
          : trustedCertificates;
  if (!trusted.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, trusted.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

int CancelProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return TransferCancelled() ? 1 : 0;
}

void SetCancelCheck(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelProgress);
}

}  // namespace foundation
