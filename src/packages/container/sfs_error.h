#pragma once

#include <stdexcept>

namespace packages {

// Every failure of the container engine that is raised rather than returned as a code.
class ESFSError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A container password that does not open the container's password header.
class ESFSInvalidPassword : public ESFSError {
 public:
  using ESFSError::ESFSError;
};

}  // namespace packages
