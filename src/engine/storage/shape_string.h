#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/stream.h"

namespace engine {

// A shape string that does not hold what its length prefixes promise.
class EShapeStringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A 4-byte length, then the bytes.
void WriteByteString(platform::TStream& out, std::string_view bytes);
// The reverse; the length is checked against the bytes left before anything is allocated.
std::string ReadByteString(platform::TStream& in);
// The block's size as 4 bytes, then its whole content from position 0.
void WriteStreamBlock(platform::TStream& out, platform::TStream& block);
// Reads a size, sizes the target to it, copies the bytes and leaves the target at position 0.
void ReadStreamBlock(platform::TStream& in, platform::TStream& target);

}  // namespace engine
