#pragma once

#include <stdexcept>

namespace packages {

// Every failure of the container engine that is raised rather than returned as a code.
class ESFSError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace packages
