/*
 * Finds the orientation value in the data of a JPEG APP1 marker and applies such a value to a
 * decoded bitmap. ExifOrientation matches the signature, lets TTiffBlock settle the byte order and
 * walks the entries of the first directory; a malformed block ends in the upright value instead of
 * an error. TurnUpright then needs at most one turn and one mirroring.
 */
#include "engine/raster/exif_orientation.h"

#include <cstring>

#include "engine/pixels/bitmap_utils.h"

namespace engine {
namespace {

constexpr uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kShortType = 3;
constexpr size_t kEntrySize = 12;

// The TIFF block after the signature, read in its own byte order; every read is checked.
class TTiffBlock {
 public:
  TTiffBlock(const uint8_t* data, size_t length) : FData(data), FLength(length) {}

  bool ReadByteOrder() {
    if (FLength < 8) return false;
    if (FData[0] == 'I' && FData[1] == 'I')
      FBigEndian = false;
    else if (FData[0] == 'M' && FData[1] == 'M')
      FBigEndian = true;
    else
      return false;
    return U16(2) == 42;
  }
  // Comparing at first keeps the subtraction from wrapping: with FLength 20, at 16 and count 12,
  // the test is 12 <= 4 and fails.
  bool Has(size_t at, size_t count) const { return at <= FLength && count <= FLength - at; }
  // Does no bounds check itself, nor does U32: the caller must have covered the bytes with Has or
  // the 8-byte test in ReadByteOrder.
  uint16_t U16(size_t at) const {
    return FBigEndian ? uint16_t(FData[at] << 8 | FData[at + 1])
                      : uint16_t(FData[at] | FData[at + 1] << 8);
  }
  uint32_t U32(size_t at) const {
    return FBigEndian ? uint32_t(U16(at)) << 16 | U16(at + 2)
                      : uint32_t(U16(at + 2)) << 16 | U16(at);
  }

 private:
  const uint8_t* FData;
  size_t FLength;
  bool FBigEndian = false;
};

}  // namespace

int ExifOrientation(const uint8_t* app1, size_t length) {
  if (length < sizeof kExifSignature || std::memcmp(app1, kExifSignature, sizeof kExifSignature))
    return kUprightOrientation;
  TTiffBlock tiff(app1 + sizeof kExifSignature, length - sizeof kExifSignature);
  if (!tiff.ReadByteOrder()) return kUprightOrientation;
  // The offset counts from the byte order mark, not from the start of the marker.
  const size_t directory = tiff.U32(4);
  if (!tiff.Has(directory, 2)) return kUprightOrientation;
  const uint16_t count = tiff.U16(directory);
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = directory + 2 + i * kEntrySize;
    // The stored count may promise more entries than the block holds.
    if (!tiff.Has(entry, kEntrySize)) break;
    if (tiff.U16(entry) != kOrientationTag) continue;
    // A 16-bit value fills the first two of the entry's four value bytes in either byte order.
    const uint16_t value = tiff.U16(entry + 8);
    if (tiff.U16(entry + 2) != kShortType || value < 1 || value > 8) break;
    return value;
  }
  return kUprightOrientation;
}

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

void TurnUpright(platform::TBitmap32& bitmap, int orientation) {
  switch (orientation) {
    case 2:
      FlipBitmap32Horizontal(bitmap);
      break;
    case 3:
      RotateBitmap32By180(bitmap);
      break;
    case 4:
      FlipBitmap32Vertical(bitmap);
      break;
    case 5:  // the stored rows are the upright columns
      RotateBitmap32Right(bitmap);
      // The order matters: mirroring before the turn would give the result of case 7.
      FlipBitmap32Horizontal(bitmap);
      break;
    case 6:
      RotateBitmap32Right(bitmap);
      break;
    case 7:
      RotateBitmap32Left(bitmap);
      FlipBitmap32Horizontal(bitmap);
      break;
    case 8:
      RotateBitmap32Left(bitmap);
      break;
    default:
      break;
  }
}

}  // namespace engine
