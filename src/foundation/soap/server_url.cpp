/*
 * Splits a server URL with plain text searches and joins its parts again without the path.
 */
#include "foundation/soap/server_url.h"

#include <charconv>

namespace foundation {

TServerUrl TServerUrl::Parse(std::string_view url) {
  TServerUrl result;
  if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    result.Scheme = std::string(url.substr(0, scheme + 3));
    url.remove_prefix(scheme + 3);
  }
  if (result.Scheme == "https://") result.Port = 443;
  const size_t colon = url.find(':');
  const size_t slash = url.find('/');
  // Without a slash, slash is npos, the largest value, so the test still holds; in "host/a:b" the
  // colon belongs to the path.
  if (colon != std::string_view::npos && colon < slash) {
    result.Host = std::string(url.substr(0, colon));
    const std::string_view digits = url.substr(colon + 1, slash - colon - 1);
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The whole text must be a number: "8080" gives 8080, while "80a", an empty text or an
    // overflow gives 0.
    result.Port = error == std::errc() && end == digits.data() + digits.size() ? port : 0;
  } else {
    result.Host = std::string(url.substr(0, slash));
  }
  return result;
}

std::string TServerUrl::Root() const { return Scheme + Host + ":" + std::to_string(Port); }

}  // namespace foundation
