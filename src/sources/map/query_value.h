#pragma once

#include <string>

namespace sources {

// A text as one query parameter's value: the unreserved characters of RFC 3986 as they are,
// every other byte of its UTF-8 form as %XX, so "&", "=", "#" and blanks stay inside it.
std::string EncodeQueryValue(const std::string& text);

// Whether the address is an http or https one, the only kinds the web sources ask.
bool IsWebAddress(const std::string& address);

}  // namespace sources
