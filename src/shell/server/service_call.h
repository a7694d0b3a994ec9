#pragma once

#include <string>

#include "foundation/soap/http_rio_ex.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/soap_service_holder.h"

namespace shell {

// One call of a service operation at url; the proxy is released on every path.
//
//   auto answer = CallService(foundation::DbInterfaceSoapService(), url, 5000, 5000, request);
template <class TRequest>
typename TRequest::Result CallService(foundation::TSoapServiceHolder& service,
                                      const std::string& url, int connectTimeout,
                                      int receiveTimeout, const TRequest& request,
                                      foundation::TSoapCacheHook readHook = {},
                                      foundation::TSoapCacheHook writeHook = {}) {
  foundation::THTTPRIOEx* proxy =
      service.Get(url, connectTimeout, receiveTimeout, std::move(readHook), std::move(writeHook));
  if (proxy == nullptr) throw foundation::ESoapError("The web service cannot be set up for " + url);
  try {
    typename TRequest::Result result = proxy->Call<typename TRequest::Result>(request);
    service.Release();
    return result;
  } catch (...) {
    service.Release();
    throw;
  }
}

}  // namespace shell
