#pragma once

#include <stdexcept>
#include <string>

namespace shell {

// An action of the open-project window on a file that failed; the text is the user's.
class EOpenProjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace shell
