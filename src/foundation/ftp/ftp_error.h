#pragma once

#include <stdexcept>
#include <string>

namespace foundation {

// A failed FTP exchange: the connection, a refused command or a broken transfer. Code is the
// server's reply code, 0 when the failure was not an answer.
class EFtpError : public std::runtime_error {
 public:
  explicit EFtpError(const std::string& what, int code = 0)
      : std::runtime_error(what), FCode(code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
};

// Raised by a transfer's own source or sink to give the session up at once: the data and the
// control connection are closed without waiting for the server to finish the transfer.
class EFtpTransferAborted : public EFtpError {
 public:
  using EFtpError::EFtpError;
};

}  // namespace foundation
