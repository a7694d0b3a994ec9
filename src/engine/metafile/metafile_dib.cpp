/*
 * Decodes the bitmaps and monochrome masks embedded in metafile records. Both readers first check
 * that the two parts lie inside the record and then let CheckInfo vet the header. ReadMetafileDib
 * next wraps the parts as a bitmap file in memory for the codec, while ReadMetafileMask unpacks
 * the bits itself. MetafileDibInfoSize finds where the pixels of a packed bitmap begin. Failures
 * they detect surface as EMetafileError.
 */
#include "engine/metafile/metafile_dib.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/metafile/metafile_error.h"
#include "engine/raster/bmp_codec.h"
#include "platform/memory_stream.h"

namespace engine {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3;

[[noreturn]] void Fail(const char* what) {
  throw EMetafileError(std::string("Invalid metafile: ") + what);
}

// Does no bounds check: callers make sure first that at least kInfoHeaderSize bytes are there.
uint32_t U32(std::string_view bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

uint16_t U16(std::string_view bytes, size_t at) {
  uint16_t v;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

bool Inside(std::string_view record, uint32_t offset, uint32_t size) {
  // Written as a subtraction so that a huge offset plus size cannot wrap round and pass.
  return offset <= record.size() && size <= record.size() - offset;
}

// Size and pixel count are checked here, before the codec allocates anything.
void CheckInfo(std::string_view info, uint32_t bitsSize, size_t maxPixels) {
  if (info.size() < kInfoHeaderSize || U32(info, 0) < kInfoHeaderSize) Fail("bitmap header");
  const int64_t width = static_cast<int32_t>(U32(info, 4));
  // Negative for rows stored top-down. Held in 64 bits because negating the smallest 32-bit value
  // would overflow.
  int64_t height = static_cast<int32_t>(U32(info, 8));
  height = height < 0 ? -height : height;
  const uint32_t bits = U16(info, 14), compression = U32(info, 16);
  if (width <= 0 || height <= 0 || bits == 0 || bits > 32) Fail("bitmap size");
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > maxPixels)
    Fail("bitmap too large");
  // The length of run-length data does not follow from the dimensions, so it cannot be checked
  // here.
  if (compression == kRle8 || compression == kRle4) return;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  if (stride * static_cast<uint64_t>(height) > bitsSize) Fail("bitmap pixels missing");
}

}  // namespace

uint32_t MetafileDibInfoSize(std::string_view dib) {
  if (dib.size() < kInfoHeaderSize) Fail("bitmap header");
  const uint64_t header = U32(dib, 0), bits = U16(dib, 14), compression = U32(dib, 16),
                 used = U32(dib, 32);
  if (header < kInfoHeaderSize) Fail("bitmap header");
  // A zero count means the full table for up to 8 bits per pixel and no table above that.
  const uint64_t colours = used != 0 ? used : bits <= 8 ? uint64_t{1} << bits : 0;
  // Only the 40-byte header is followed by three separate masks; longer headers hold them inside.
  const uint64_t masks = compression == kBitFields && header == kInfoHeaderSize ? 12 : 0;
  // Summed in 64 bits, as a damaged colour count times 4 would wrap in 32. An 8-bit bitmap with a
  // zero count takes 40 + 0 + 256 * 4 = 1064 bytes.
  const uint64_t size = header + masks + colours * 4;
  if (size > dib.size()) Fail("bitmap header");
  return static_cast<uint32_t>(size);
}

platform::TBitmap32 ReadMetafileDib(std::string_view record, uint32_t infoOffset, uint32_t infoSize,
                                    uint32_t bitsOffset, uint32_t bitsSize, size_t maxPixels,
                                    bool keepAlpha) {
  if (!Inside(record, infoOffset, infoSize) || !Inside(record, bitsOffset, bitsSize))
    Fail("bitmap outside the record");
  const std::string_view info = record.substr(infoOffset, infoSize);
  CheckInfo(info, bitsSize, maxPixels);
  // The codec reads bitmap files: a file header in front, the pixels right after the info.
  std::vector<uint8_t> file(kFileHeaderSize);
  // The file header holds the signature, the total size at byte 2 and the pixel offset at byte 10.
  // For 40 bytes of info and 16 of pixels these are 70 and 54.
  file[0] = 'B', file[1] = 'M';
  const uint32_t total = kFileHeaderSize + infoSize + bitsSize;
  const uint32_t dataOffset = kFileHeaderSize + infoSize;
  std::memcpy(&file[2], &total, 4);
  std::memcpy(&file[10], &dataOffset, 4);
  file.insert(file.end(), info.begin(), info.end());
  const std::string_view bits = record.substr(bitsOffset, bitsSize);
  file.insert(file.end(), bits.begin(), bits.end());
  platform::TMemoryStream stream(std::move(file));
  platform::TBitmap32 bitmap;
  try {
    LoadBmpFromStream(stream, bitmap);
  } catch (const std::runtime_error&) {
    Fail("bitmap data");
  }
  if (keepAlpha) return bitmap;
  const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  platform::TColor32* p = bitmap.Bits();
  // Sets alpha to 255, since pixels decoded with a lower alpha would fade or vanish when blended.
  for (size_t i = 0; i < count; ++i) p[i] |= 0xFF000000u;
  return bitmap;
}

TMetafileMask ReadMetafileMask(std::string_view record, uint32_t infoOffset, uint32_t infoSize,
                               uint32_t bitsOffset, uint32_t bitsSize, size_t maxPixels) {
  if (!Inside(record, infoOffset, infoSize) || !Inside(record, bitsOffset, bitsSize))
    Fail("mask outside the record");
  const std::string_view info = record.substr(infoOffset, infoSize);
  CheckInfo(info, bitsSize, maxPixels);
  // Also needed for the indexing below: CheckInfo skips its length check for run-length data,
  // which is refused here, so all rows are known to be present.
  if (U16(info, 14) != 1 || U32(info, 16) != 0) Fail("mask not monochrome");
  TMetafileMask mask;
  mask.Width = static_cast<int32_t>(U32(info, 4));
  const int32_t height = static_cast<int32_t>(U32(info, 8));
  mask.Height = height < 0 ? -height : height;
  const size_t stride = (size_t(mask.Width) + 31) / 32 * 4;
  const std::string_view bits = record.substr(bitsOffset, bitsSize);
  mask.Set.resize(size_t(mask.Width) * size_t(mask.Height));
  for (int y = 0; y < mask.Height; ++y) {
    // A positive height means the bottom row is stored first: with 10 rows, y = 0 reads stored row
    // 9.
    const size_t row = (height > 0 ? size_t(mask.Height - 1 - y) : size_t(y)) * stride;
    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
    for (int x = 0; x < mask.Width; ++x)
      mask.Set[size_t(y) * size_t(mask.Width) + size_t(x)] =
          (static_cast<uint8_t>(bits[row + size_t(x) / 8]) >> (7 - x % 8) & 1) != 0;
  }
  return mask;
}

}  // namespace engine
