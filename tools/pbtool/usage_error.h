#pragma once

#include <stdexcept>
#include <string>

namespace pbtool {

// A command line that does not fit its command: pbtool prints it with the usage and exits 2,
// before anything is written.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pbtool
