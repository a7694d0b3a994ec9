#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace foundation {

// A page that could not be fetched: no connection, a time-out, a status other than 2xx or an
// answer larger than asked for.
class EHttpGetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One GET of an http or https address, redirects followed (within http and https), the peer's
// certificate checked; returns the body.
//
//   const std::string page = HttpGet(url, 5000, 5000);
std::string HttpGet(const std::string& url, int connectTimeoutMs, int receiveTimeoutMs,
                    size_t maxBytes = size_t{1} << 20);

}  // namespace foundation
