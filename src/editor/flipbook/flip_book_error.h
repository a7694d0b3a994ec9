#pragma once

#include <stdexcept>

namespace editor {

// A page-flip book that cannot be written or read: the text says what and why.
class EFlipBookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace editor
