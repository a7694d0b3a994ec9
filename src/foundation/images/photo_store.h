#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace foundation {

// Read access to the photos held in a project store, by their path inside the store. Raises
// std::runtime_error when the file is not there or cannot be read.
class IPhotoStore {
 public:
  virtual ~IPhotoStore() = default;
  virtual std::vector<uint8_t> ReadFile(const std::string& pathInStore) = 0;
};

}  // namespace foundation
