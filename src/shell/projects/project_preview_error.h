#pragma once

#include <stdexcept>
#include <string>

namespace shell {

// A package whose page thumbnails cannot be shown; the text is the one the user is told.
class EProjectPreviewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace shell
