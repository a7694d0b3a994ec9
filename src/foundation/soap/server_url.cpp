#include "foundation/soap/server_url.h"

#include <charconv>

namespace foundation {

TServerUrl TServerUrl::Parse(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  TServerUrl result;
  const size_t colon = url.find(':');
  const size_t slash = url.find('/');
  if (colon != std::string_view::npos && colon < slash) {
    result.Host = std::string(url.substr(0, colon));
    const std::string_view digits = url.substr(colon + 1, slash - colon - 1);
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    result.Port = error == std::errc() && end == digits.data() + digits.size() ? port : 0;
  } else {
    result.Host = std::string(url.substr(0, slash));
  }
  return result;
}

std::string TServerUrl::Root() const { return "http://" + Host + ":" + std::to_string(Port); }

}  // namespace foundation
