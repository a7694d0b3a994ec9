/*
 * Decodes font file fields on top of ReadBytes, which checks the bytes left before it allocates or
 * reads. The budget is taken once, at construction, so nothing else may read from the stream while
 * the reader is in use.
 */
#include "engine/fonts/font_file_reader.h"

#include "engine/fonts/font_error.h"

namespace engine {

TFontFileReader::TFontFileReader(platform::TStream& stream)
    : FStream(stream), FLeft(static_cast<uint64_t>(stream.Remaining())) {}

void TFontFileReader::Corrupt() { throw EFontError("Font file is corrupt or incorrect"); }

void TFontFileReader::Need(uint64_t count) const {
  if (count > FLeft) Corrupt();
}

std::string TFontFileReader::ReadBytes(size_t count) {
  Need(count);
  std::string bytes(count, '\0');
  FStream.ReadBuffer(bytes.data(), count);
  FLeft -= count;
  return bytes;
}

uint8_t TFontFileReader::ReadByte() { return static_cast<uint8_t>(ReadBytes(1)[0]); }

uint16_t TFontFileReader::ReadUInt16() {
  const std::string b = ReadBytes(2);
  return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

int32_t TFontFileReader::ReadInt32() {
  const std::string b = ReadBytes(4);
  uint32_t v = 0;
  // Goes from the last byte down, so the first ends up lowest: 01 02 00 00 gives 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

size_t TFontFileReader::ReadCount(size_t item_size) {
  const int32_t count = ReadInt32();
  if (count < 0) Corrupt();
  // Checks the whole run without consuming it: a count of 3 with 8-byte items needs 24 bytes left.
  Need(static_cast<uint64_t>(count) * item_size);
  return static_cast<size_t>(count);
}

}  // namespace engine
