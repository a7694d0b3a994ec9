#pragma once

#include <memory>
#include <string>

#include "foundation/soap/curl_library.h"

namespace foundation {

// A handle or list exists only once the shared library is loaded.
struct TCurlDeleter {
  void operator()(CURL* handle) const { TCurlLibrary::Shared().EasyCleanup(handle); }
};
struct TCurlListDeleter {
  void operator()(curl_slist* list) const { TCurlLibrary::Shared().SlistFreeAll(list); }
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
