/*
 * Splits a server address into host and port and refuses what does not fit, so the caller gets a
 * non-empty host and a port number in range.
 */
#include "foundation/ftp/ftp_host.h"

#include <charconv>

#include "foundation/ftp/ftp_error.h"

namespace foundation {
namespace {

int ParsePort(std::string_view text, std::string_view whole) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // Parsing stops at the first character that is no digit, so the check of the end refuses "21x".
  // An empty text, as left by "host:", fails too.
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    throw EFtpError("The FTP address " + std::string(whole) + " has no valid port");
  return port;
}

}  // namespace

TFtpHost TFtpHost::Parse(std::string_view text) {
  TFtpHost result;
  std::string_view rest;
  if (text.starts_with('[')) {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) throw EFtpError("Bad FTP address " + std::string(text));
    result.Host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':'))
      throw EFtpError("Bad FTP address " + std::string(text));
  } else {
    // The last colon splits: "lab:2121" gives "lab" and ":2121", which is why IPv6 needs brackets.
    // Without a colon the whole text is the host and the default port stays.
    const size_t colon = text.rfind(':');
    result.Host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) rest = text.substr(colon);
  }
  if (result.Host.empty()) throw EFtpError("The FTP address is empty");
  if (!rest.empty()) result.Port = ParsePort(rest.substr(1), text);
  return result;
}

}  // namespace foundation
