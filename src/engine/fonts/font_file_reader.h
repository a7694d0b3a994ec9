#pragma once

#include <cstdint>
#include <string>

#include "platform/stream.h"

namespace engine {

// Reads the little-endian fields of a font file from a stream, never past its end: a field or a
// counted run that the bytes left cannot hold raises "Font file is corrupt or incorrect".
class TFontFileReader {
 public:
  explicit TFontFileReader(platform::TStream& stream);

  uint8_t ReadByte();
  uint16_t ReadUInt16();
  int32_t ReadInt32();
  std::string ReadBytes(size_t count);
  // A count read from the file, checked against the bytes left when each item takes at least
  // item_size bytes.
  size_t ReadCount(size_t item_size);

  [[noreturn]] static void Corrupt();

 private:
  void Need(uint64_t count) const;

  platform::TStream& FStream;
  uint64_t FLeft = 0;
};

}  // namespace engine
