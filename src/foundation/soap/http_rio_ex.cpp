/*
 * Connects a call's three events to the cache hooks. The request text and the served-locally flag
 * are the state that passes between the handlers: the start of a call resets the flag, a transport
 * failure sets it, and the final step reads it so that a local answer is not written back.
 */
#include "foundation/soap/http_rio_ex.h"

#include <stdexcept>

namespace foundation {

THTTPRIOEx::THTTPRIOEx(std::string targetNamespace, std::string notImplemented)
    : THTTPRIO(std::move(targetNamespace)), FNotImplemented(std::move(notImplemented)) {
  // Capturing this holds for the object's life, since the base class cannot be copied.
  OnBeforeExecute = [this](std::string_view name, const std::string& request) {
    HandleBeforeExecute(name, request);
  };
  OnAfterExecute = [this](std::string_view name, std::string& response) {
    HandleAfterExecute(name, response);
  };
  OnLocalRequest = [this](const std::string& req, std::string& resp) {
    HandleLocalRequest(req, resp);
  };
}

std::string THTTPRIOEx::RequestLines(std::string_view request) {
  std::string text;
  text.reserve(request.size() + 2);
  size_t start = 0;
  while (start < request.size()) {
    const size_t end = request.find_first_of("\r\n", start);
    // Without a further line end, end is npos and substr clamps the count to the rest of the text.
    text.append(request.substr(start, end - start));
    text.append("\r\n");
    if (end == std::string_view::npos) break;
    // Taking CR LF as one break keeps blank lines exact: "a\r\n\r\nb" gives "a", an empty line and
    // "b".
    start = end + (request.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return text;
}

void THTTPRIOEx::HandleBeforeExecute(std::string_view, const std::string& soapRequest) {
  FServedLocally = false;
  FRequestText = RequestLines(soapRequest);
}

void THTTPRIOEx::HandleAfterExecute(std::string_view, std::string& soapResponse) {
  if (!FServedLocally && FWriteHook) FWriteHook(FRequestText, soapResponse);
}

void THTTPRIOEx::HandleLocalRequest(const std::string& req, std::string& resp) {
  // Set before the hook check, so the flag is true even when this handler raises.
  FServedLocally = true;
  if (!FReadHook) throw std::runtime_error(FNotImplemented);
  FRequestText = RequestLines(req);
  FReadHook(FRequestText, resp);
}

}  // namespace foundation
