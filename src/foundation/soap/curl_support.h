#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace foundation {

// libcurl's global initialisation, once per process, before the first transfer of any thread.
void EnsureCurlInitialised();

struct TCurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct TCurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlDeleter>;
using TCurlList = std::unique_ptr<curl_slist, TCurlListDeleter>;

void AppendCurlList(TCurlList& list, const std::string& line);

// The hosts that never go through a proxy: the caller's no_proxy (else NO_PROXY) list and the
// loopback names and addresses, which a proxy could not reach as this machine.
std::string NoProxyHosts();

// What every transfer shares: the system's proxy except for NoProxyHosts(), and the peer's
// certificate and host name checked against the system's authorities and those of the PEM file
// trustedCertificates, or when that is empty of the installation's (connect.cfg [SOAP] CAFILE).
void SetSharedCurlOptions(CURL* curl, const std::string& trustedCertificates);

// Ends the transfer (CURLE_ABORTED_BY_CALLBACK) once the thread's cancel flag is set
// (transfer_cancel.h); for transfers without a progress function of their own.
void SetCancelCheck(CURL* curl);

}  // namespace foundation
