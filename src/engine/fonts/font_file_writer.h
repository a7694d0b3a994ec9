#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/stream.h"

namespace engine {

// Collects the little-endian fields of a font file; the bytes go to the stream in one write.
class TFontFileWriter {
 public:
  void WriteByte(uint8_t v) { FBytes.push_back(v); }
  void WriteUInt16(uint16_t v);
  void WriteInt32(int32_t v);
  void WriteBytes(std::string_view bytes);

  void FlushTo(platform::TStream& stream) const;

 private:
  std::vector<uint8_t> FBytes;
};

}  // namespace engine
