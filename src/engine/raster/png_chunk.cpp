/*
 * Reads and writes single chunks with their CRC, and decodes a PNG embedded in a larger file. For
 * that, DecodePngDatastream copies the chunks up to IEND into a memory stream as a complete PNG
 * file and passes it to the ordinary PNG reader.
 */
#include "engine/raster/png_chunk.h"

#include <cstring>

#include <zlib.h>

#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_error.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TStream;

namespace {

constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

[[noreturn]] void Corrupt() { throw ERasterError("Image file is corrupted"); }

uint32_t BigEndian(const uint8_t* p) {
  // Each byte is widened before the shift; a plain byte would become a signed int, which a value
  // of 0x80 or more shifted by 24 overflows.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutBigEndian(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

uint32_t ChunkCrc(const char* type, const uint8_t* data, size_t size) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // An empty vector may give a null pointer, for which zlib returns its initial value and the CRC
  // of the type would be lost.
  if (size > 0) crc = crc32_z(crc, data, size);
  return static_cast<uint32_t>(crc);
}

}  // namespace

uint32_t TPngChunk::U32(size_t offset) const {
  // In 13 bytes of data, 9 is the last offset accepted.
  if (offset + 4 > Data.size()) Corrupt();
  return BigEndian(Data.data() + offset);
}

uint8_t TPngChunk::U8(size_t offset) const {
  if (offset >= Data.size()) Corrupt();
  return Data[offset];
}

void ReadChunkSignature(TStream& stream, const uint8_t (&signature)[8]) {
  uint8_t bytes[8];
  if (stream.Read(bytes, 8) != 8 || std::memcmp(bytes, signature, 8) != 0) Corrupt();
}

TPngChunk ReadPngChunk(TStream& stream) {
  uint8_t head[8];
  if (stream.Read(head, 8) != 8) Corrupt();
  const uint32_t length = BigEndian(head);
  // The 4 is the CRC after the data: a length of 13 needs 17 more bytes. The sum is made in 64
  // bits so that it cannot wrap.
  if (length > kMaxChunkLength || int64_t{length} + 4 > stream.Remaining()) Corrupt();
  TPngChunk chunk;
  chunk.Type.assign(reinterpret_cast<const char*>(head + 4), 4);
  chunk.Data.resize(length);
  uint8_t crc[4];
  if ((length > 0 && stream.Read(chunk.Data.data(), length) != length) || stream.Read(crc, 4) != 4)
    Corrupt();
  if (BigEndian(crc) != ChunkCrc(chunk.Type.c_str(), chunk.Data.data(), length)) Corrupt();
  return chunk;
}

void WritePngChunk(TStream& stream, const char* type, const uint8_t* data, size_t size) {
  uint8_t head[8];
  // The length field has 32 bits, so the size must fit in them; type must point to at least four
  // characters.
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  stream.WriteBuffer(head, 8);
  if (size > 0) stream.WriteBuffer(data, size);
  uint8_t crc[4];
  PutBigEndian(crc, ChunkCrc(type, data, size));
  stream.WriteBuffer(crc, 4);
}

platform::TBitmap32 DecodePngDatastream(const TPngChunk& ihdr, TStream& stream) {
  platform::TMemoryStream png;
  png.WriteBuffer(kPngSignature, sizeof kPngSignature);
  WritePngChunk(png, ihdr.Type.c_str(), ihdr.Data);
  for (;;) {
    const TPngChunk chunk = ReadPngChunk(stream);
    WritePngChunk(png, chunk.Type.c_str(), chunk.Data);
    if (chunk.Type == "IEND") break;
  }
  // Writing left the position at the end, and the reader starts from the current one.
  png.SetPosition(0);
  platform::TBitmap32 bitmap;
  ReadPngToBitmap32(png, bitmap);
  return bitmap;
}

}  // namespace engine
