#pragma once

#include <stdexcept>

namespace shell {

// A login that could not be checked: no server configured, no answer of the service.
class ELoginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace shell
