/*
 * Lends out one shared proxy under a lock: a successful Get returns it set up and still locked,
 * and the caller must call Release once when finished.
 */
#include "foundation/soap/soap_service_holder.h"

namespace foundation {

TSoapServiceHolder::TSoapServiceHolder(std::string targetNamespace, std::string notImplemented)
    : FProxy(std::move(targetNamespace), std::move(notImplemented)) {}

THTTPRIOEx* TSoapServiceHolder::Get(const std::string& url, int connectTimeout, int receiveTimeout,
                                    TSoapCacheHook readHook, TSoapCacheHook writeHook) {
  FLock.lock();
  try {
    FProxy.SetURL(url);
    FProxy.SetReadHook(std::move(readHook));
    FProxy.SetWriteHook(std::move(writeHook));
    FProxy.HTTPWebNode().SetConnectTimeout(connectTimeout);
    FProxy.HTTPWebNode().SetReceiveTimeout(receiveTimeout);
  } catch (...) {
    // Null means that nothing is held, so the caller must not call Release.
    FLock.unlock();
    return nullptr;
  }
  return &FProxy;
}

void TSoapServiceHolder::Release() { FLock.unlock(); }

}  // namespace foundation
