#pragma once

#include <mutex>
#include <string>

#include "foundation/soap/http_rio_ex.h"

namespace foundation {

// The proxy holder of a service client: one proxy and one lock per service, for the whole
// process. Get takes the lock and configures the proxy for one call; every Get that returned a
// proxy is followed by exactly one Release after the call's results are read, also when the
// call raised. So calls to one service run one at a time, calls to different services overlap.
class TSoapServiceHolder {
 public:
  explicit TSoapServiceHolder(std::string targetNamespace,
                              std::string notImplemented = "Not implemented");
  TSoapServiceHolder(const TSoapServiceHolder&) = delete;
  TSoapServiceHolder& operator=(const TSoapServiceHolder&) = delete;

  // Takes the lock (and keeps it), sets URL, hooks and time-outs (ms; 0 keeps the transport's
  // default). When configuring fails it releases the lock and returns nullptr without raising.
  THTTPRIOEx* Get(const std::string& url, int connectTimeout, int receiveTimeout,
                  TSoapCacheHook readHook, TSoapCacheHook writeHook);
  void Release();
  // The served-locally flag of the proxy, without the lock.
  bool ServedLocally() const { return FProxy.ServedLocally(); }

 private:
  THTTPRIOEx FProxy;
  std::recursive_mutex FLock;
};

}  // namespace foundation
