#pragma once

#include <cstdint>
#include <vector>

#include "engine/raster/png_chunk.h"
#include "platform/memory_stream.h"

namespace testsupport {

// An MNG of the given PNG and JNG files: their chunks after their signatures, between MHDR and
// MEND. Header-only: the tests that use it link the engine.
inline std::vector<uint8_t> MngOf(const std::vector<std::vector<uint8_t>>& pictures) {
  platform::TMemoryStream stream;
  stream.WriteBuffer(engine::kMngSignature, 8);
  const std::vector<uint8_t> mhdr = {0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0,
                                     0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 1};
  engine::WritePngChunk(stream, "MHDR", mhdr);
  engine::WritePngChunk(stream, "TERM", std::vector<uint8_t>{0});
  for (const std::vector<uint8_t>& picture : pictures)
    stream.WriteBuffer(picture.data() + 8, picture.size() - 8);
  engine::WritePngChunk(stream, "MEND", nullptr, 0);
  return stream.Bytes();
}

}  // namespace testsupport
