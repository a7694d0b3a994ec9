/*
 * Posts one SOAP request with libcurl and returns the HTTP status with the body. Execute lends a
 * TTransfer to two callbacks that run inside EasyPerform on the calling thread: WriteBody collects
 * the answer, Progress watches for cancellation and silence. A callback can only abort the
 * transfer, so it leaves its reason in a flag, which Execute reads afterwards to choose the
 * exception.
 */
#include "foundation/soap/http_req_resp.h"

#include <chrono>
#include <memory>

#include "foundation/soap/curl_support.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/transfer_cancel.h"

namespace foundation {
namespace {

using Clock = std::chrono::steady_clock;

struct TTransfer {
  CURL* Handle = nullptr;
  std::string Body;
  size_t Cap = 0;
  bool Oversized = false;
  int ReceiveTimeout = 0;
  bool TimedOut = false;
  bool Cancelled = false;
  // No real byte count is -1, so the first Progress call counts as activity.
  curl_off_t LastDown = -1;
  curl_off_t LastUp = -1;
  Clock::time_point LastActivity = Clock::now();
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer->Body.size() + bytes > transfer->Cap) {
    transfer->Oversized = true;
    // Taking fewer bytes than offered makes libcurl stop with a write error.
    return 0;
  }
  transfer->Body.append(data, bytes);
  return bytes;
}

// The receive time-out: the clock runs from the connection and restarts with every byte moved.
int Progress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
  auto* transfer = static_cast<TTransfer*>(user);
  if (TransferCancelled()) {
    transfer->Cancelled = true;
    return 1;
  }
  const Clock::time_point now = Clock::now();
  curl_off_t connected = 0;
  TCurlLibrary::Shared().EasyGetinfo(transfer->Handle, CURLINFO_CONNECT_TIME_T, &connected);
  // While nothing is connected or sent the clock keeps restarting, which leaves that phase to the
  // connect time-out.
  if ((connected == 0 && up == 0) || down != transfer->LastDown || up != transfer->LastUp) {
    transfer->LastDown = down;
    transfer->LastUp = up;
    transfer->LastActivity = now;
    return 0;
  }
  // With 5000 ms and the last byte at 2 s, the first call later than 7 s aborts. Zero or less
  // switches the check off.
  if (transfer->ReceiveTimeout > 0 &&
      now - transfer->LastActivity > std::chrono::milliseconds(transfer->ReceiveTimeout)) {
    transfer->TimedOut = true;
    return 1;
  }
  return 0;
}

}  // namespace

THTTPReqResp::TAnswer THTTPReqResp::Execute(std::string_view soapAction,
                                            std::string_view request) const {
  const TCurlLibrary& lib = CurlFor<ESOAPHTTPException>();
  const TCurlHandle handle(lib.EasyInit());
  if (!handle) throw ESOAPHTTPException("The HTTP transport cannot be initialised.");
  CURL* curl = handle.get();
  TTransfer transfer;
  transfer.Handle = curl;
  transfer.Cap = FMaxResponseBytes;
  transfer.ReceiveTimeout = FReceiveTimeout;

  TCurlList headers;
  AppendCurlList(headers, "Content-Type: text/xml; charset=utf-8");
  AppendCurlList(headers, "SOAPAction: \"" + std::string(soapAction) + "\"");
  AppendCurlList(headers, "Expect:");  // no 100-continue round trip for larger requests

  char error[CURL_ERROR_SIZE] = "";
  lib.EasySetopt(curl, CURLOPT_URL, FURL.c_str());
  lib.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; its 3xx status is rejected below.
  lib.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  SetSharedCurlOptions(curl, FTrustedCertificates);
  lib.EasySetopt(curl, CURLOPT_ERRORBUFFER, error);
  lib.EasySetopt(curl, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, so request must outlive EasyPerform. A string_view
  // need not end in a null, hence the explicit size.
  lib.EasySetopt(curl, CURLOPT_POSTFIELDS, request.data());
  lib.EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  lib.EasySetopt(curl, CURLOPT_HTTPHEADER, headers.get());
  lib.EasySetopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  lib.EasySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Refuses an answer whose announced length is too large before its body arrives; WriteBody
  // covers answers without one.
  lib.EasySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FMaxResponseBytes));
  lib.EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  lib.EasySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (FConnectTimeout > 0) lib.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long{FConnectTimeout});

  const CURLcode code = lib.EasyPerform(curl);
  // The flags are tested before the general code, which would otherwise hide the reason behind a
  // write or callback error.
  if (transfer.Oversized || code == CURLE_FILESIZE_EXCEEDED)
    throw ESOAPHTTPException("The answer from " + FURL + " exceeds " +
                             std::to_string(FMaxResponseBytes) + " bytes.");
  if (transfer.Cancelled) throw ESOAPHTTPException("The request to " + FURL + " was cancelled.");
  if (transfer.TimedOut)
    throw ESOAPReadTimeout("No answer from " + FURL + " within " + std::to_string(FReceiveTimeout) +
                           " ms.");
  if (code != CURLE_OK) {
    const std::string detail = error[0] != '\0' ? error : lib.EasyStrerror(code);
    throw ESOAPHTTPException("The request to " + FURL + " failed: " + detail);
  }
  long status = 0;
  lib.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // SOAP 1.1 sends faults with status 500, so that body goes back to the caller together with its
  // status.
  if (status != 200 && status != 500)
    throw ESOAPHTTPException("The server at " + FURL + " answered with HTTP status " +
                             std::to_string(status) + ".");
  return {status, std::move(transfer.Body)};
}

}  // namespace foundation
