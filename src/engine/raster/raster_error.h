#pragma once

#include <stdexcept>

namespace engine {

// Failures of the raster format registry, the image filer and the raster formats.
class ERasterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
