#pragma once

#include <string>
#include <string_view>

namespace foundation {

// An FTP server's address as the lab gives it: "host" or "host:port" (port 21 when absent);
// "[v6]:port" for IPv6.
struct TFtpHost {
  std::string Host;
  int Port = 21;

  static constexpr int kDefaultPort = 21;
  // Raises EFtpError for an empty host or a port outside 1..65535.
  static TFtpHost Parse(std::string_view text);
};

}  // namespace foundation
