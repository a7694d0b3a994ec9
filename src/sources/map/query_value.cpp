/*
 * Prepares and checks the text that goes into web requests, byte by byte and without regard to
 * locale-specific letters beyond isalnum.
 */
#include "sources/map/query_value.h"

#include <cctype>
#include <cstdio>

namespace sources {

std::string EncodeQueryValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // A negative char is not a valid argument for isalnum and would print more than two hex
    // digits; as a byte, the UTF-8 "ç" becomes %C3%A7.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

bool IsWebAddress(const std::string& address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace sources
