#pragma once

#include <cstddef>
#include <cstdint>

namespace order {

// Where the compiled package's bytes go, part by part (a batch of joined images, a fixed file,
// the directory): the order folder on the server, or one local file.
class IPackageSink {
 public:
  virtual ~IPackageSink() = default;

  virtual void BeginPart() = 0;
  virtual void Write(const char* data, size_t size) = 0;
  // The part is whole; crc is its CRC-32. Raises when it cannot be delivered.
  virtual void EndPart(uint32_t crc) = 0;
  // Every part is delivered: the package is put in place.
  virtual void Commit() = 0;
};

}  // namespace order
