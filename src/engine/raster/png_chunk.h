#pragma once

// The chunk layer that PNG, JNG and MNG share: a 4-byte big-endian length, a 4-letter type,
// the data and a CRC-32 over type and data.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace engine {

struct TPngChunk {
  std::string Type;
  std::vector<uint8_t> Data;

  // The big-endian 32-bit number at offset; raises ERasterError "Image file is corrupted" when
  // the data is shorter.
  uint32_t U32(size_t offset) const;
  uint8_t U8(size_t offset) const;
};

inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint8_t kJngSignature[8] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint8_t kMngSignature[8] = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Reads the signature at the stream's position; raises "Image file is corrupted" for another.
void ReadChunkSignature(platform::TStream& stream, const uint8_t (&signature)[8]);

// Reads the chunk at the stream's position, checking its length against the bytes present
// before allocating, and its CRC. Failures raise "Image file is corrupted".
TPngChunk ReadPngChunk(platform::TStream& stream);

void WritePngChunk(platform::TStream& stream, const char* type, const uint8_t* data, size_t size);
inline void WritePngChunk(platform::TStream& stream, const char* type,
                          const std::vector<uint8_t>& data) {
  WritePngChunk(stream, type, data.data(), data.size());
}

// Decodes the PNG datastream that begins with the IHDR chunk already read and goes on up to
// its IEND, leaving the stream after it. Every colour type keeps its transparency as alpha.
platform::TBitmap32 DecodePngDatastream(const TPngChunk& ihdr, platform::TStream& stream);

}  // namespace engine
