#include "foundation/soap/curl_support.h"

#include <cstdlib>
#include <string_view>

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"
#include "foundation/soap/transfer_cancel.h"

namespace foundation {

void AppendCurlList(TCurlList& list, const std::string& line) {
  list.reset(TCurlLibrary::Shared().SlistAppend(list.release(), line.c_str()));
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
  const auto setopt = TCurlLibrary::Shared().EasySetopt;
  // Set explicitly, this list replaces the one libcurl would read from the environment.
  const std::string noProxy = NoProxyHosts();
  setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
  setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // libcurl copies the text; the system's folder of authorities (CAPATH) stays in use beside it.
  const std::string trusted =
      trustedCertificates.empty()
          ? TSoapSettings::ReadTrustedCertificates(TConnectSettings::DefaultFile()).string()
          : trustedCertificates;
  if (!trusted.empty()) setopt(curl, CURLOPT_CAINFO, trusted.c_str());
  setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

int CancelProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return TransferCancelled() ? 1 : 0;
}

void SetCancelCheck(CURL* curl) {
  const auto setopt = TCurlLibrary::Shared().EasySetopt;
  setopt(curl, CURLOPT_NOPROGRESS, 0L);
  setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelProgress);
}

}  // namespace foundation
