#pragma once

#include <stdexcept>

namespace engine {

// Failures of the outline fonts: a face that cannot be made, a font file that cannot be read.
class EFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
