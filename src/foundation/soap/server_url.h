#pragma once

#include <string>
#include <string_view>

namespace foundation {

// The host and port of a server URL: the host is the text after "://" (or from the start) up
// to the first ":" or else the first "/"; the port is the number after that ":", 80 without one.
struct TServerUrl {
  std::string Host;
  int Port = 80;

  static TServerUrl Parse(std::string_view url);
  // "http://host:port", with no path.
  std::string Root() const;
};

}  // namespace foundation
