#pragma once

#include <stdexcept>

namespace persist {

// A definition that cannot be read or written, or a transfer step that failed; the text is the
// one the user is shown, step prefixes included.
class EPersistError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace persist
