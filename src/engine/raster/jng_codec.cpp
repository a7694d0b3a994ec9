/*
 * Turns a JNG chunk sequence into a 32-bit bitmap and back. Decoding first gathers the chunk
 * bodies, then hands the joined colour bytes to the JPEG helpers and the alpha bytes to the PNG
 * reader or the JPEG helpers, and last merges the alpha samples into the colour pixels. Encoding
 * packs the two halves separately and writes them as runs of chunks behind a fixed form of JHDR.
 * Standard exceptions raised while decoding all leave as the one error of Corrupt, while those of
 * encoding pass through as they are.
 */
#include "engine/raster/jng_codec.h"

#include <algorithm>
#include <exception>

#include <zlib.h>

#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_size.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TBitmap32;
using platform::TMemoryStream;

namespace {

constexpr uint8_t kColourAlpha = 14;
constexpr uint8_t kGreyAlpha = 12;
constexpr uint8_t kJpegCompression = 8;
constexpr uint8_t kDeflate = 0;
// Largest body WriteChunks puts into one chunk, 1,048,576 bytes.
constexpr size_t kChunkData = 1 << 20;
constexpr int kDeflateLevel = 6;

[[noreturn]] void Corrupt() { throw ERasterError("Image file is corrupted"); }

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// The JPEG's own size must be the JHDR's, checked before the decoder allocates for it.
TBitmap32 DecodeJpeg(std::vector<uint8_t> bytes, uint32_t width, uint32_t height) {
  TMemoryStream stream(std::move(bytes));
  // ReadJpegHeader puts the position back, so the full decode below starts at the same byte.
  const TJpegHeader header = ReadJpegHeader(stream);
  if (static_cast<uint32_t>(header.Width) != width ||
      static_cast<uint32_t>(header.Height) != height)
    Corrupt();
  TBitmap32 bitmap;
  TJpegImageSize size;
  LoadJpegStreamToBitmap32(stream, bitmap, size);
  if (static_cast<uint32_t>(bitmap.Width()) != width ||
      static_cast<uint32_t>(bitmap.Height()) != height)
    Corrupt();
  return bitmap;
}

// The alpha samples as a grey PNG of the given depth, decoded by the PNG reader.
TBitmap32 DecodeDeflatedAlpha(const std::vector<uint8_t>& idat, uint32_t width, uint32_t height,
                              uint8_t depth) {
  TPngChunk ihdr{"IHDR", {}};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr.Data.push_back(static_cast<uint8_t>(v >> shift));
  // Completes the 13-byte IHDR body: the depth, then zeros for grey, deflate, the standard filters
  // and no interlace.
  ihdr.Data.insert(ihdr.Data.end(), {depth, 0, 0, 0, 0});
  TMemoryStream rest;
  WritePngChunk(rest, "IDAT", idat);
  WritePngChunk(rest, "IEND", nullptr, 0);
  rest.SetPosition(0);
  return DecodePngDatastream(ihdr, rest);
}

TBitmap32 Decode(const TPngChunk& jhdr, platform::TStream& stream) {
  const uint32_t width = jhdr.U32(0);
  const uint32_t height = jhdr.U32(4);
  const uint8_t colourType = jhdr.U8(8);
  const uint8_t alphaDepth = jhdr.U8(12);
  const uint8_t alphaCompression = jhdr.U8(13);
  if (width == 0 || height == 0 || jhdr.U8(10) != kJpegCompression) Corrupt();
  CheckRasterSize(width, height);

  std::vector<uint8_t> jdat, idat, jdaa;
  bool separated = false;  // after JSEP come the 12-bit samples, which are not read
  // IEND is the only exit besides an exception. Data chunks of one kind may be split and mixed
  // with others, so each kind is joined in order of arrival; other types are read and dropped.
  for (;;) {
    const TPngChunk chunk = ReadPngChunk(stream);
    if (chunk.Type == "IEND") break;
    if (chunk.Type == "JDAT" && !separated) Append(jdat, chunk.Data);
    if (chunk.Type == "JSEP") separated = true;
    if (chunk.Type == "IDAT") Append(idat, chunk.Data);
    if (chunk.Type == "JDAA") Append(jdaa, chunk.Data);
  }
  if (jdat.empty()) Corrupt();
  TBitmap32 bitmap = DecodeJpeg(std::move(jdat), width, height);
  // Without an alpha colour type the opaque JPEG pixels are the result, and gathered alpha chunks
  // are ignored.
  if (colourType != kColourAlpha && colourType != kGreyAlpha) return bitmap;

  if (alphaCompression != kDeflate && alphaCompression != kJpegCompression) Corrupt();
  const TBitmap32 alpha = alphaCompression == kDeflate
                              ? DecodeDeflatedAlpha(idat, width, height, alphaDepth)
                              : DecodeJpeg(std::move(jdaa), width, height);
  // The merge below walks both bitmaps with one index, so their sizes must agree.
  if (alpha.Width() != bitmap.Width() || alpha.Height() != bitmap.Height()) Corrupt();
  const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  // A grey pixel has equal red, green and blue, so red alone carries the sample: grey 128 becomes
  // alpha 128.
  for (size_t i = 0; i < count; ++i)
    bitmap.Bits()[i] =
        platform::SetAlpha(bitmap.Bits()[i], platform::RedComponent(alpha.Bits()[i]));
  return bitmap;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Each row is a filter byte followed by one alpha byte per pixel, so a 3 x 2 bitmap gives 2 x (3 +
// 1) = 8 bytes before compression.
std::vector<uint8_t> DeflatedAlpha(const TBitmap32& bitmap) {
  const size_t width = static_cast<size_t>(bitmap.Width());
  std::vector<uint8_t> rows;
  rows.reserve((width + 1) * static_cast<size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    rows.push_back(0);  // no filter
    const platform::TColor32* line = bitmap.ScanLine(y);
    for (size_t x = 0; x < width; ++x) rows.push_back(platform::AlphaComponent(line[x]));
  }
  // compressBound gives the worst case for the buffer; compress2 then overwrites size with the
  // length really used, which the resize below applies.
  uLongf size = compressBound(rows.size());
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, rows.data(), rows.size(), kDeflateLevel) != Z_OK)
    throw ERasterError("Unable to compress");
  packed.resize(size);
  return packed;
}

// Data of 2.5 MiB becomes three chunks of 1, 1 and 0.5 MiB; empty data writes no chunk.
void WriteChunks(platform::TStream& stream, const char* type, const std::vector<uint8_t>& data) {
  for (size_t at = 0; at < data.size(); at += kChunkData)
    WritePngChunk(stream, type, data.data() + at, std::min(kChunkData, data.size() - at));
}

}  // namespace

TBitmap32 DecodeJngDatastream(const TPngChunk& jhdr, platform::TStream& stream) {
  try {
    return Decode(jhdr, stream);
  } catch (const std::exception&) {
    Corrupt();
  }
}

void EncodeJng(const TBitmap32& bitmap, platform::TStream& stream, int quality) {
  std::vector<uint8_t> jhdr;
  PutBigEndian(jhdr, static_cast<uint32_t>(bitmap.Width()));
  PutBigEndian(jhdr, static_cast<uint32_t>(bitmap.Height()));
  // Bytes 8 to 15 of the JHDR, at the offsets Decode reads: colour type, sample depth, compression
  // and interlace for the colours, then depth, compression, filter and interlace for the alpha.
  jhdr.insert(jhdr.end(), {kColourAlpha, 8, kJpegCompression, 0, 8, kDeflate, 0, 0});
  TMemoryStream jpeg;
  SaveBitmap32ToJpegStream(bitmap, jpeg, quality);

  stream.WriteBuffer(kJngSignature, sizeof kJngSignature);
  WritePngChunk(stream, "JHDR", jhdr);
  WriteChunks(stream, "JDAT", jpeg.Bytes());
  WriteChunks(stream, "IDAT", DeflatedAlpha(bitmap));
  WritePngChunk(stream, "IEND", nullptr, 0);
}

}  // namespace engine
