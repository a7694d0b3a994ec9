#pragma once

#include <string>
#include <string_view>

namespace foundation {

// The scheme, host and port of a server URL: the scheme is what comes before "://" ("http://"
// without one); the host is the text after it (or from the start) up to the first ":" or else
// the first "/"; the port is the number after that ":", else the scheme's own (80, or 443 for
// "https://").
struct TServerUrl {
  std::string Scheme = "http://";
  std::string Host;
  int Port = 80;

  static TServerUrl Parse(std::string_view url);
  // scheme + "host:port", with no path.
  std::string Root() const;
};

}  // namespace foundation
