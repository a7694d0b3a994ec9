/*
 * Converts between BMP streams and 32-bit bitmaps. Loading parses the file header, info header,
 * masks and palette into one TBmpInfo, in stream order, then moves to the pixel data and decodes
 * it either as plain rows or as run-length codes. Saving fills a fixed 54-byte header and writes
 * bottom-up rows, straight from the bitmap for 32 bits or packed in blocks for 24. Malformed
 * headers and short reads end in EInvalidGraphic, whereas run-length data that breaks off leaves
 * the remaining pixels at the background colour.
 */
#include "engine/raster/bmp_codec.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/raster/raster_pixels.h"
#include "engine/raster/raster_size.h"

namespace engine {

using platform::TBitmap32;
using platform::TColor32;
using platform::TStream;

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Size of the header buffer in ReadInfo; the rest of a longer header is skipped.
constexpr uint32_t kLargestHeaderSize = 124;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened before its shift, since a byte of 128 or more would not fit a signed int
// after moving up 24 bits.
uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void ReadExact(TStream& stream, void* buffer, size_t count) {
  if (stream.Read(buffer, count) != count) Invalid();
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct TBitField {
  uint32_t Mask = 0;
  int Shift = 0;
  uint64_t Max = 0;

  // Shift is the position of the lowest set bit and Max the largest field value. Mask 0x7C00 gives
  // Shift 10 and Max 31.
  explicit TBitField(uint32_t mask = 0) : Mask(mask) {
    if (!mask) return;
    while (!((mask >> Shift) & 1)) ++Shift;
    Max = mask >> Shift;
  }
  uint8_t Extract(uint32_t value) const {
    // An empty mask has Max 0, so this return also prevents a division by zero.
    if (!Mask) return 0;
    // Adding half of Max rounds to nearest: 16 out of 31 becomes (16 * 255 + 15) / 31 = 132, and
    // 31 becomes 255.
    return static_cast<uint8_t>((((value & Mask) >> Shift) * 255 + Max / 2) / Max);
  }
};

struct TBmpInfo {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  // Stays 0 for a core header; DecodeRle then takes the rest of the stream.
  uint32_t ImageSize = 0;
  uint32_t Masks[4] = {};  // red, green, blue, alpha
  // Can hold fewer entries than the bit count can index, so look colours up through PaletteColor.
  std::vector<TColor32> Palette;
};

bool IsWindowsHeaderSize(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Run-length data is accepted bottom-up only, which lets TRleDecoder flip rows without checking
// TopDown.
bool ValidLayout(const TBmpInfo& info) {
  switch (info.Compression) {
    case BI_RGB:
      return info.BitCount == 1 || info.BitCount == 4 || info.BitCount == 8 ||
             info.BitCount == 16 || info.BitCount == 24 || info.BitCount == 32;
    case BI_RLE8:
      return info.BitCount == 8 && !info.TopDown;
    case BI_RLE4:
      return info.BitCount == 4 && !info.TopDown;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      return info.BitCount == 16 || info.BitCount == 32;
    default:
      return false;
  }
}

// Writers that leave the colour count 0 sometimes store fewer entries than the bit count
// allows; the room before the pixel data (when the file gives its offset) says how many.
void ReadPalette(TStream& stream, TBmpInfo& info, uint32_t colorsUsed, bool core, int64_t room) {
  // A colour table in a deeper image is not read; the seek to the data offset passes over it.
  if (info.BitCount > 8) return;
  const size_t entrySize = core ? 3 : 4;
  const uint32_t most = 1u << info.BitCount;
  uint32_t count = colorsUsed == 0 ? most : std::min(colorsUsed, most);
  // With 8 bits, a colour count of 0 and 64 bytes of room, 256 entries shrink to 64 / 4 = 16. A
  // negative room means no limit is known.
  if (room >= 0)
    count = static_cast<uint32_t>(std::min<int64_t>(count, room / static_cast<int64_t>(entrySize)));
  std::vector<uint8_t> bytes(count * entrySize);
  ReadExact(stream, bytes.data(), bytes.size());
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = &bytes[i * entrySize];
    // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
    info.Palette.push_back(platform::Color32(e[2], e[1], e[0]));
  }
}

void SetDefaultMasks(TBmpInfo& info) {
  // Plain 16-bit pixels are 5-5-5 with no alpha mask, so they decode as opaque. Plain 32-bit rows
  // are copied without masks.
  if (info.Compression != BI_RGB) return;
  if (info.BitCount == 16) {
    info.Masks[0] = 0x7C00;
    info.Masks[1] = 0x03E0;
    info.Masks[2] = 0x001F;
  }
}

// The fields of a core (OS/2 1.x) or info header; returns the colour count.
uint32_t ParseFields(const uint8_t* header, uint32_t headerSize, TBmpInfo& info) {
  uint32_t colorsUsed = 0;
  // 64 bits wide so that negating the lowest 32-bit height cannot overflow; the result,
  // 2147483648, is then refused by the INT_MAX check.
  int64_t height;
  if (headerSize == kCoreHeaderSize) {
    info.Width = U16(header + 4);
    height = U16(header + 6);
    info.BitCount = U16(header + 10);
  } else {
    info.Width = static_cast<int32_t>(U32(header + 4));
    height = static_cast<int32_t>(U32(header + 8));
    info.BitCount = U16(header + 14);
    info.Compression = U32(header + 16);
    info.ImageSize = U32(header + 20);
    colorsUsed = U32(header + 32);
    // OS/2 2.x headers number their Huffman and RLE24 codings 3 and 4.
    if (!IsWindowsHeaderSize(headerSize) && info.Compression >= BI_BITFIELDS) Invalid();
  }
  // A negative height marks rows stored top-down. Only the signed info header can express it.
  info.TopDown = height < 0;
  height = height < 0 ? -height : height;
  if (info.Width <= 0 || height == 0 || height > INT_MAX) Invalid();
  info.Height = static_cast<int>(height);
  if (!ValidLayout(info)) Invalid();
  return colorsUsed;
}

// Bit-field masks sit inside the larger headers and after the 40-byte one.
void ReadMasks(TStream& stream, uint8_t* header, uint32_t headerSize, TBmpInfo& info) {
  const bool fields = info.Compression == BI_BITFIELDS || info.Compression == BI_ALPHABITFIELDS;
  if (!fields) return;
  // The masks are appended to the header buffer, so the loop below finds them at offset 40 for
  // every header size. With 12 bytes read, the alpha mask stays 0 from the buffer's zero fill.
  if (headerSize == kInfoHeaderSize)
    ReadExact(stream, header + 40, info.Compression == BI_ALPHABITFIELDS ? 16 : 12);
  for (int i = 0; i < 4; ++i) info.Masks[i] = U32(header + 40 + 4 * i);
}

// dataStart: where the pixel data starts, or -1 when the file does not say.
TBmpInfo ReadInfo(TStream& stream, int64_t dataStart) {
  // The zero fill matters: fields beyond the end of a short header read as 0, which means BI_RGB,
  // no image size and the default colour count.
  uint8_t header[kLargestHeaderSize] = {};
  ReadExact(stream, header, 4);
  const uint32_t headerSize = U32(header);
  // Sizes 13 to 15 are refused because the bit count of an info header occupies bytes 14 and 15.
  if (headerSize < kCoreHeaderSize || (headerSize > kCoreHeaderSize && headerSize < 16)) Invalid();
  const uint32_t kept = std::min(headerSize, kLargestHeaderSize);
  ReadExact(stream, header + 4, kept - 4);
  if (headerSize > kept) stream.Seek(headerSize - kept, platform::TSeekOrigin::soCurrent);

  TBmpInfo info;
  const uint32_t colorsUsed = ParseFields(header, headerSize, info);
  ReadMasks(stream, header, headerSize, info);
  SetDefaultMasks(info);
  // Measured after the header and any trailing masks have been read, so it covers just the space
  // left for the palette.
  const int64_t room = dataStart < 0 ? -1 : dataStart - stream.Position();
  ReadPalette(stream, info, colorsUsed, headerSize == kCoreHeaderSize, room);
  return info;
}

TColor32 PaletteColor(const TBmpInfo& info, uint32_t index) {
  // An index beyond the stored palette gives black instead of reading past the vector.
  return index < info.Palette.size() ? info.Palette[index] : platform::clBlack32;
}

void DecodeIndexedRow(const TBmpInfo& info, const uint8_t* src, TColor32* dst) {
  const int bits = info.BitCount;
  const int perByte = 8 / bits;
  const uint32_t mask = (1u << bits) - 1;
  for (int x = 0; x < info.Width; ++x) {
    // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and x = 1 by 0;
    // with 1 bit, x = 0 shifts by 7.
    const int shift = 8 - bits * (x % perByte + 1);
    dst[x] = PaletteColor(info, (src[x / perByte] >> shift) & mask);
  }
}

void DecodeFieldRow(const TBmpInfo& info, const uint8_t* src, TColor32* dst) {
  const TBitField r(info.Masks[0]), g(info.Masks[1]), b(info.Masks[2]), a(info.Masks[3]);
  const int bytes = info.BitCount / 8;
  for (int x = 0; x < info.Width; ++x, src += bytes) {
    const uint32_t v = bytes == 2 ? U16(src) : U32(src);
    dst[x] =
        platform::Color32(r.Extract(v), g.Extract(v), b.Extract(v), a.Mask ? a.Extract(v) : 0xFF);
  }
}

void DecodeRow(const TBmpInfo& info, const uint8_t* src, TColor32* dst) {
  if (info.BitCount <= 8) {
    DecodeIndexedRow(info, src, dst);
  } else if (info.BitCount == 24) {
    for (int x = 0; x < info.Width; ++x, src += 3)
      dst[x] = platform::Color32(src[2], src[1], src[0]);
  } else {
    DecodeFieldRow(info, src, dst);
  }
}

// 32-bit rows without bit fields whose fourth byte is 0 throughout were written as opaque.
void OpaqueWhenAlphaUnused(TBitmap32& bitmap) {
  const TColor32* bits = bitmap.Bits();
  const size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
  if (std::none_of(bits, bits + count, [](TColor32 c) { return c >> 24; }))
    SetBitmapAlpha(bitmap, 0xFF);
}

int64_t RowStride(const TBmpInfo& info) {
  // Rows are padded to 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
  // 16 bytes.
  return (int64_t{info.Width} * info.BitCount + 31) / 32 * 4;
}

void DecodeRows(TStream& stream, const TBmpInfo& info, TBitmap32& bitmap) {
  const int64_t stride = RowStride(info);
  // Checked before the bitmap is resized, so data that is too short leaves the caller's bitmap
  // untouched.
  if (stride * info.Height > stream.Remaining()) Invalid();
  bitmap.SetSizeForOverwrite(info.Width, info.Height);
  // Plain 32-bit rows have the bitmap's own byte order and no padding, so they are read straight
  // into the scan line.
  const bool direct = info.BitCount == 32 && info.Compression == BI_RGB;
  std::vector<uint8_t> row(direct ? 0 : static_cast<size_t>(stride));
  for (int y = 0; y < info.Height; ++y) {
    TColor32* dst = bitmap.ScanLine(info.TopDown ? y : info.Height - 1 - y);
    if (direct) {
      ReadExact(stream, dst, static_cast<size_t>(stride));
      continue;
    }
    ReadExact(stream, row.data(), row.size());
    DecodeRow(info, row.data(), dst);
  }
  if (info.BitCount == 32 && info.Compression == BI_RGB) OpaqueWhenAlphaUnused(bitmap);
}

// Run-length coded rows, bottom-up; pixels the codes skip keep palette entry 0.
class TRleDecoder {
 public:
  // Keeps references to all three arguments, which must outlive the decoder.
  TRleDecoder(const TBmpInfo& info, const std::vector<uint8_t>& data, TBitmap32& bitmap)
      : FInfo(info), FData(data), FBitmap(bitmap) {}

  // Codes come in byte pairs. A nonzero first byte repeats the second; after a zero, 0 ends the
  // row, 1 ends the image, 2 moves the position by the next two bytes, and a larger value
  // announces that many literal pixels. Data that ends early just stops the loop.
  void Run() {
    FBitmap.Clear(PaletteColor(FInfo, 0));
    size_t i = 0;
    while (i + 1 < FData.size() && FY < FInfo.Height) {
      const uint8_t count = FData[i], value = FData[i + 1];
      i += 2;
      if (count > 0) {
        Put(count, [&](int k) { return FInfo.BitCount == 8 ? value : Nibble(value, k); });
      } else if (value == 0) {
        FX = 0;
        ++FY;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        if (i + 1 >= FData.size()) return;
        FX = std::min(FX + FData[i], FInfo.Width);
        // The move can take FY beyond the last row; the loop condition then ends decoding before
        // another code is drawn.
        FY += FData[i + 1];
        i += 2;
      } else {
        // For 5 literal pixels in RLE4 this is 3 bytes, and i then advances by 4, because literal
        // runs are padded to an even length.
        const size_t bytes = FInfo.BitCount == 8 ? value : (value + 1u) / 2;
        if (i + bytes > FData.size()) return;
        const uint8_t* src = &FData[i];
        Put(value, [&](int k) { return FInfo.BitCount == 8 ? src[k] : Nibble(src[k / 2], k); });
        i += (bytes + 1) & ~size_t{1};
      }
    }
  }

 private:
  static uint8_t Nibble(uint8_t pair, int k) { return k % 2 ? pair & 15 : pair >> 4; }

  // Pixels beyond the right edge are dropped and FX stops at the width, so an overlong run does
  // not wrap into the next row.
  template <class IndexAt>
  void Put(int count, IndexAt indexAt) {
    if (FY < FInfo.Height) {
      TColor32* row = FBitmap.ScanLine(FInfo.Height - 1 - FY);
      for (int k = 0; k < count && FX + k < FInfo.Width; ++k)
        row[FX + k] = PaletteColor(FInfo, indexAt(k));
    }
    FX = std::min(FX + count, FInfo.Width);
  }

  const TBmpInfo& FInfo;
  const std::vector<uint8_t>& FData;
  TBitmap32& FBitmap;
  int FX = 0;
  int FY = 0;
};

void DecodeRle(TStream& stream, const TBmpInfo& info, TBitmap32& bitmap) {
  const int64_t remaining = stream.Remaining();
  // The header's size is used only if it is nonzero and fits in the stream; otherwise everything
  // that remains is read.
  const int64_t size = info.ImageSize && info.ImageSize <= remaining ? info.ImageSize : remaining;
  std::vector<uint8_t> data(static_cast<size_t>(size));
  ReadExact(stream, data.data(), data.size());
  bitmap.SetSize(info.Width, info.Height);
  TRleDecoder(info, data, bitmap).Run();
}

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Put16 stores just the low 16 bits of its argument, so v can be passed whole.
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Bottom-up rows of B, G, R, A: each row goes out as it stands in the bitmap.
void WriteRows32(TStream& stream, const TBitmap32& bitmap) {
  const size_t rowBytes = size_t(bitmap.Width()) * 4;
  for (int y = bitmap.Height() - 1; y >= 0; --y) stream.WriteBuffer(bitmap.ScanLine(y), rowBytes);
}

// The pixels' B, G, R bytes; a 32-bit load and store per pixel, the last one apart so that no
// store passes the row's end.
void PackRow24(const TColor32* src, int width, uint8_t* dst) {
  // Each 4-byte store spills the alpha byte into the next pixel's first byte, which the next step
  // overwrites, so the loop must run left to right. For width 3 the stores cover bytes 0-3 and
  // 3-6, and the last pixel fills 6-8.
  for (int x = 0; x + 1 < width; ++x, dst += 3) std::memcpy(dst, &src[x], 4);
  if (width > 0) {
    dst[0] = platform::BlueComponent(src[width - 1]);
    dst[1] = platform::GreenComponent(src[width - 1]);
    dst[2] = platform::RedComponent(src[width - 1]);
  }
}

// Bottom-up rows of B, G, R padded to whole words, packed a block of rows at a time.
void WriteRows24(TStream& stream, const TBitmap32& bitmap, size_t stride) {
  constexpr size_t kBlockBytes = size_t{1} << 18;
  // At least one row, even when a single row is larger than the block. A stride of 3000 gives
  // 262144 / 3000 = 87 rows.
  const int rowsPerBlock =
      static_cast<int>(std::max<size_t>(1, kBlockBytes / std::max<size_t>(stride, 1)));
  const int height = bitmap.Height();
  // Zeroed once for all blocks: PackRow24 does not write beyond a row's pixels, so the padding
  // bytes stay 0 when the buffer is reused.
  std::vector<uint8_t> block(stride * static_cast<size_t>(std::min(rowsPerBlock, height)), 0);
  for (int first = height - 1; first >= 0; first -= rowsPerBlock) {
    const int rows = std::min(rowsPerBlock, first + 1);
    for (int r = 0; r < rows; ++r)
      PackRow24(bitmap.ScanLine(first - r), bitmap.Width(), block.data() + size_t(r) * stride);
    stream.WriteBuffer(block.data(), stride * static_cast<size_t>(rows));
  }
}

}  // namespace

void LoadBmpFromStream(TStream& stream, TBitmap32& bitmap) {
  // File offsets count from here, so a bitmap can begin in the middle of a stream.
  const int64_t start = stream.Position();
  uint8_t fileHeader[kFileHeaderSize];
  ReadExact(stream, fileHeader, sizeof fileHeader);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid();
  const uint32_t dataOffset = U32(fileHeader + 10);
  // A data offset of 0 counts as not given; the pixels are then read directly after the palette.
  const TBmpInfo info = ReadInfo(stream, dataOffset ? start + dataOffset : -1);
  // Must come before decoding, which allocates the bitmap from these dimensions.
  CheckRasterSize(info.Width, info.Height);
  if (dataOffset != 0) {
    if (dataOffset > stream.Size() - start) Invalid();
    stream.SetPosition(start + dataOffset);
  }
  if (info.Compression == BI_RLE8 || info.Compression == BI_RLE4)
    DecodeRle(stream, info, bitmap);
  else
    DecodeRows(stream, info, bitmap);
}

void SaveBmpToStream(TStream& stream, const TBitmap32& bitmap, int bitsPerPixel) {
  if (bitsPerPixel != 24 && bitsPerPixel != 32)
    throw std::invalid_argument("BMP bits per pixel must be 24 or 32");
  const int width = bitmap.Width(), height = bitmap.Height();
  // 24-bit rows round up to a multiple of 4: width 5 gives (15 + 3) & ~3 = 16 bytes.
  const size_t stride =
      bitsPerPixel == 32 ? size_t(width) * 4 : (size_t(width) * 3 + 3) & ~size_t{3};
  const uint32_t imageSize = static_cast<uint32_t>(stride * height);
  // Bytes not set below stay 0, which stands for no compression and no palette.
  uint8_t header[kFileHeaderSize + kInfoHeaderSize] = {'B', 'M'};
  Put32(header + 2, kFileHeaderSize + kInfoHeaderSize + imageSize);
  Put32(header + 10, kFileHeaderSize + kInfoHeaderSize);
  uint8_t* info = header + kFileHeaderSize;
  Put32(info, kInfoHeaderSize);
  Put32(info + 4, static_cast<uint32_t>(width));
  // A positive height declares bottom-up rows, matching the order in which both row writers run.
  Put32(info + 8, static_cast<uint32_t>(height));
  Put16(info + 12, 1);
  Put16(info + 14, static_cast<uint16_t>(bitsPerPixel));
  Put32(info + 20, imageSize);
  stream.Reserve(stream.Position() + static_cast<int64_t>(sizeof header + size_t{imageSize}));
  stream.WriteBuffer(header, sizeof header);
  if (bitsPerPixel == 32)
    WriteRows32(stream, bitmap);
  else
    WriteRows24(stream, bitmap, stride);
}

}  // namespace engine
