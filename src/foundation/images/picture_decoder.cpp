/*
 * Recognises a picture by its first bytes, reads its size from the header and decodes it into a
 * 32-bit bitmap through the raster engine. The work starts with a short peek that leaves the
 * stream where it was. PNG and BMP sizes come straight from the peeked bytes, while JPEG and TIFF
 * sizes need another read of the stream. Decode fixes the order: format, stored size, pixel cap,
 * and only then the decoder that takes memory for pixels.
 */
#include "foundation/images/picture_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/raster/bmp_codec.h"
#include "engine/raster/exif_orientation.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/tif_image.h"
#include "foundation/images/tiff_files.h"

namespace foundation {
namespace {

// The furthest field needed is the BMP height, in bytes 22 to 25.
constexpr size_t kHeaderBytes = 26;

using THeader = std::array<uint8_t, kHeaderBytes>;

// The first bytes at the stream's position (zeros past the end) and how many of them the stream
// holds; the position is put back.
struct TPeekedHeader {
  THeader Bytes{};
  // Tells real zeros from padding; RequireBytes checks it before a size is taken from Bytes.
  size_t Present = 0;
};

TPeekedHeader PeekHeader(platform::TStream& stream) {
  const int64_t start = stream.Position();
  TPeekedHeader header;
  header.Present = stream.Read(header.Bytes.data(), header.Bytes.size());
  stream.SetPosition(start);
  return header;
}

// A size read from zeros past the end of a cut file would look like a picture of 0 x 0.
const THeader& RequireBytes(const TPeekedHeader& header, size_t count) {
  if (header.Present < count) throw EPictureDecode("Picture header is truncated");
  return header.Bytes;
}

uint32_t BigEndian32(const THeader& h, size_t at) {
  return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3];
}

uint32_t LittleEndian32(const THeader& h, size_t at) {
  return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
         uint32_t(h[at + 3]) << 24;
}

uint16_t LittleEndian16(const THeader& h, size_t at) { return uint16_t(h[at] | h[at + 1] << 8); }

// An empty stream peeks as all zeros and gives pfUnknown. TIFF is tested for the number 42 in
// either byte order, so a BigTIFF file, which holds 43, is unknown too.
TPictureFormat FormatOf(const THeader& h) {
  if (h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return TPictureFormat::pfJpeg;
  if (h[0] == 0x89 && h[1] == 'P' && h[2] == 'N' && h[3] == 'G') return TPictureFormat::pfPng;
  if (h[0] == 'B' && h[1] == 'M') return TPictureFormat::pfBmp;
  if ((h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0) ||
      (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 42))
    return TPictureFormat::pfTiff;
  return TPictureFormat::pfUnknown;
}

// Takes 64-bit sides so that unsigned PNG values arrive unchanged: a width of 0x80000000 comes in
// as 2147483648 and is refused instead of turning negative. Zero passes.
TPictureSize CheckedSize(int64_t width, int64_t height) {
  if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
    throw EPictureDecode("Invalid picture size");
  return {int(width), int(height)};
}

// The IHDR chunk's width and height end at byte 24.
TPictureSize PngSize(const TPeekedHeader& header) {
  const THeader& h = RequireBytes(header, 24);
  return CheckedSize(BigEndian32(h, 16), BigEndian32(h, 20));
}

// OS/2 headers (12 bytes) hold 16-bit sides; the others signed 32-bit ones, a negative height
// marking top-down rows.
TPictureSize BmpSize(const TPeekedHeader& header) {
  const THeader& h = RequireBytes(header, 18);
  // The info header starts at byte 14 with its own length, which tells the two layouts apart. The
  // short one needs only 22 bytes, so the full 26 are asked for after this branch.
  if (LittleEndian32(h, 14) == 12) {
    RequireBytes(header, 22);
    return {LittleEndian16(h, 18), LittleEndian16(h, 20)};
  }
  RequireBytes(header, 26);
  const auto width = int32_t(LittleEndian32(h, 18));
  const auto height = int32_t(LittleEndian32(h, 22));
  // Widened before the sign is dropped, because the magnitude of INT32_MIN does not fit in 32
  // bits; CheckedSize then refuses it. A height of -480 gives 480, while a negative width is an
  // error.
  return CheckedSize(width, std::llabs(int64_t{height}));
}

void DecodeJpeg(platform::TStream& stream, platform::TBitmap32& bitmap, int scaleDenominator) {
  // Decode has already reported the stored size through ReadSize.
  engine::TJpegImageSize ignored;
  engine::LoadJpegStreamToBitmap32(stream, bitmap, ignored, scaleDenominator);
}

void DecodeTiff(platform::TStream& stream, platform::TBitmap32& bitmap) {
  engine::TTifImage tiff;
  tiff.LoadFromStream(stream, bitmap, 0, {});
}

}  // namespace

TPictureFormat TPictureDecoder::Sniff(platform::TStream& stream) {
  return FormatOf(PeekHeader(stream).Bytes);
}

TPictureSize TPictureDecoder::ReadSize(platform::TStream& stream) {
  const TPeekedHeader header = PeekHeader(stream);
  switch (FormatOf(header.Bytes)) {
    case TPictureFormat::pfJpeg: {
      // The JPEG size follows segments of varying length, so it has no fixed place within the
      // peeked bytes.
      const engine::TJpegHeader jpeg = engine::ReadJpegHeader(stream);
      return {jpeg.Width, jpeg.Height};
    }
    case TPictureFormat::pfPng:
      return PngSize(header);
    case TPictureFormat::pfBmp:
      return BmpSize(header);
    case TPictureFormat::pfTiff:
      return ReadTiffSize(stream);
    case TPictureFormat::pfUnknown:
      break;
  }
  throw EPictureDecode("Unknown picture format");
}

int TPictureDecoder::ReadOrientation(platform::TStream& stream) {
  if (Sniff(stream) != TPictureFormat::pfJpeg) return engine::kUprightOrientation;
  return engine::ReadJpegHeader(stream).Orientation;
}

void TPictureDecoder::Decode(platform::TStream& stream, platform::TBitmap32& bitmap,
                             TPictureSize& size, int scaleDenominator) {
  const TPictureFormat format = Sniff(stream);
  // Assigned before the cap is checked, so the caller has the stored size even when ESetsize is
  // raised.
  size = ReadSize(stream);
  // The cap applies to the decoded size, so a JPEG too large at full size can still be loaded
  // reduced: 20000 x 20000 at 1/8 counts as 2500 x 2500.
  CheckPixelCap(DecodedSize(format, size, scaleDenominator));
  const int64_t start = stream.Position();
  switch (format) {
    case TPictureFormat::pfJpeg:
      DecodeJpeg(stream, bitmap, scaleDenominator);
      break;
    case TPictureFormat::pfPng:
      engine::ReadPngToBitmap32(stream, bitmap);
      break;
    case TPictureFormat::pfBmp:
      engine::LoadBmpFromStream(stream, bitmap);
      break;
    case TPictureFormat::pfTiff:
      DecodeTiff(stream, bitmap);
      break;
    case TPictureFormat::pfUnknown:
      throw EPictureDecode("Unknown picture format");
  }
  stream.SetPosition(start);
}

TPictureSize TPictureDecoder::DecodedSize(TPictureFormat format, const TPictureSize& size,
                                          int scaleDenominator) {
  if (format != TPictureFormat::pfJpeg || scaleDenominator <= 1) return size;
  // Rounds up: a side of 1001 at 1/8 gives (1001 + 7) / 8 = 126.
  const auto side = [scaleDenominator](int stored) {
    return (stored + scaleDenominator - 1) / scaleDenominator;
  };
  return {side(size.Width), side(size.Height)};
}

// Tries 8, 4, 2 and 1 in turn, with the same rounding up as DecodedSize. For 4000 x 3000 and a
// minimum of 1000, a scale of 8 leaves 500, which is too short, and 4 leaves exactly 1000, so the
// result is 4.
int TPictureDecoder::ScaleForLongSide(const TPictureSize& size, int minLongSide) {
  const int longSide = std::max(size.Width, size.Height);
  int scale = 8;
  while (scale > 1 && (longSide + scale - 1) / scale < minLongSide) scale /= 2;
  return scale;
}

void TPictureDecoder::CheckPixelCap(const TPictureSize& size) {
  // Multiplied in 64 bits: 65536 x 65536 would overflow an int and could slip under the cap.
  if (int64_t{size.Width} * size.Height > platform::TBitmap32::kMaxPixels)
    throw platform::ESetsize("Bitmap size " + std::to_string(size.Width) + "x" +
                             std::to_string(size.Height) + " exceeds the limit");
}

}  // namespace foundation
