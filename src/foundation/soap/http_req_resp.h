#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

// The HTTP transport of the SOAP client: one POST per call over libcurl. The system's proxy
// settings (http_proxy, https_proxy, no_proxy) apply, but loopback calls never go through a
// proxy; "https://" URLs have their certificate and host name checked. Only http and https URLs are
// fetched, and redirects are not followed.
class THTTPReqResp {
 public:
  static constexpr size_t kDefaultMaxResponseBytes = 32u << 20;

  const std::string& URL() const { return FURL; }
  void SetURL(std::string url) { FURL = std::move(url); }
  // Milliseconds; 0 or less leaves the transport's default (connect: libcurl's, receive: none).
  int ConnectTimeout() const { return FConnectTimeout; }
  void SetConnectTimeout(int ms) { FConnectTimeout = ms; }
  // The longest wait for the next bytes of the answer once connected.
  int ReceiveTimeout() const { return FReceiveTimeout; }
  void SetReceiveTimeout(int ms) { FReceiveTimeout = ms; }
  // Answers past this size are refused before they are parsed.
  size_t MaxResponseBytes() const { return FMaxResponseBytes; }
  void SetMaxResponseBytes(size_t bytes) { FMaxResponseBytes = bytes; }

  // A PEM file of the authorities to trust instead of the system's; empty: the system's.
  const std::string& TrustedCertificates() const { return FTrustedCertificates; }
  void SetTrustedCertificates(std::string pemFile) { FTrustedCertificates = std::move(pemFile); }

  struct TAnswer {
    long Status = 0;  // 200, or 500 for an answer that should carry a SOAP fault
    std::string Body;
  };

  // POSTs the request as "text/xml; charset=utf-8" with the SOAPAction header. Raises
  // ESOAPHTTPException for no connection, a time-out (ESOAPReadTimeout once connected), a cancel, a
  // broken transfer, a status other than 200 and 500, or an answer past the size cap.
  TAnswer Execute(std::string_view soapAction, std::string_view request) const;

 private:
  std::string FURL;
  int FConnectTimeout = 0;
  int FReceiveTimeout = 0;
  size_t FMaxResponseBytes = kDefaultMaxResponseBytes;
  std::string FTrustedCertificates;
};

}  // namespace foundation
