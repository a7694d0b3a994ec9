#pragma once

#include <stdexcept>
#include <string>

namespace editor {

// A project save refused before anything was written (not enough free disk space).
class TZipErrorexception2 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace editor
