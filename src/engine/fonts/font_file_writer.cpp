/*
 * Appends each number low byte first, so 0x1234 becomes 34 12, the order TFontFileReader expects.
 */
#include "engine/fonts/font_file_writer.h"

namespace engine {

void TFontFileWriter::WriteUInt16(uint16_t v) {
  FBytes.push_back(static_cast<uint8_t>(v));
  FBytes.push_back(static_cast<uint8_t>(v >> 8));
}

void TFontFileWriter::WriteInt32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) FBytes.push_back(static_cast<uint8_t>(u >> shift));
}

void TFontFileWriter::WriteBytes(std::string_view bytes) {
  FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
}

// The buffer is kept, so a second call writes the same bytes again.
void TFontFileWriter::FlushTo(platform::TStream& stream) const {
  stream.WriteBuffer(FBytes.data(), FBytes.size());
}

}  // namespace engine
