#pragma once

#include <stdexcept>
#include <string>

namespace foundation {

// A web-service call that failed.
class ESoapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The HTTP transport got no usable answer: no connection, a time-out, a reset, an HTTP status
// other than a SOAP answer's, an answer past the size cap. These are the failures that a local
// answer may replace.
class ESOAPHTTPException : public ESoapError {
 public:
  using ESoapError::ESoapError;
};

// No bytes of the answer arrived within the receive time-out.
class ESOAPReadTimeout : public ESOAPHTTPException {
 public:
  using ESOAPHTTPException::ESOAPHTTPException;
};

// The answer is not a SOAP 1.1 response of the operation, or a value in it is not of its type.
class ESoapParseError : public ESoapError {
 public:
  using ESoapError::ESoapError;
};

// The server answered with a SOAP fault; the message is its faultstring.
class ESoapFault : public ESoapError {
 public:
  ESoapFault(std::string faultCode, const std::string& faultString)
      : ESoapError(faultString), FFaultCode(std::move(faultCode)) {}
  const std::string& FaultCode() const { return FFaultCode; }

 private:
  std::string FFaultCode;
};

}  // namespace foundation
