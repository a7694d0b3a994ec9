#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/soap/http_rio.h"

namespace foundation {

// A response-cache hook: a read hook fills the stream with the answer to the request text, a
// write hook stores the answer found in the stream.
using TSoapCacheHook = std::function<void(const std::string& requestText, std::string& stream)>;

// The proxy of a service client: a THTTPRIO whose three events are bound to its own handlers,
// so that network answers reach the write hook and network failures are answered by the read
// hook, with the served-locally flag telling which happened.
class THTTPRIOEx : public THTTPRIO {
 public:
  // notImplemented: the message of a network failure without a read hook.
  explicit THTTPRIOEx(std::string targetNamespace, std::string notImplemented = "Not implemented");

  // True from the moment the local-request handler runs until the next request starts; read
  // without the service lock, meaningful right after a call of the same thread.
  bool ServedLocally() const { return FServedLocally; }
  const std::string& RequestText() const { return FRequestText; }
  void SetReadHook(TSoapCacheHook hook) { FReadHook = std::move(hook); }
  void SetWriteHook(TSoapCacheHook hook) { FWriteHook = std::move(hook); }

  void HandleBeforeExecute(std::string_view methodName, const std::string& soapRequest);
  void HandleAfterExecute(std::string_view methodName, std::string& soapResponse);
  void HandleLocalRequest(const std::string& req, std::string& resp);

  // The request as text lines, each ended by CR LF (the last one too); split at CR, LF or CR LF.
  // The bytes stay as sent, so equal requests give equal texts.
  static std::string RequestLines(std::string_view request);

 private:
  std::atomic<bool> FServedLocally{false};
  std::string FRequestText;
  TSoapCacheHook FReadHook;
  TSoapCacheHook FWriteHook;
  std::string FNotImplemented;
};

}  // namespace foundation
