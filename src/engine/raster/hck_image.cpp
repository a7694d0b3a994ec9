/*
 * Reads and writes HCK pictures, whose pixels are kept as whole channel planes one after the
 * other, and converts them to and from 32-bit bitmaps. A load decodes the header into FHeader,
 * derives the unpacked page size, moves to the wanted page, unpacks it and expands its planes; the
 * order is fixed because later steps use FHeader and the stream position left behind. A save runs
 * the other way with fixed depths: header, planes split out of the pixels, codec chain, then two
 * lengths and the packed bytes.
 */
#include "engine/raster/hck_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/pixels/bitmap_utils.h"
#include "engine/raster/hck_codecs.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_size.h"
#include "platform/delphi_math.h"
#include "platform/parallel_bands.h"

namespace engine {

using platform::TBitmap32;
using platform::TStream;

namespace {

constexpr const char* kCorrupted = "Image file is corrupted";
constexpr const char* kUnableToDecompress = "Unable to decompress";

// Writes the low byte first whatever the host's byte order; going through uint32_t keeps the
// shifts well defined for negative values. 300 becomes 2C 01 00 00.
void PutI32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetI32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t{p[i]} << (8 * i);
  return static_cast<int32_t>(u);
}

// A 32-bit number of the page data; a short stream is reported with the given text.
int32_t ReadI32(TStream& stream, const char* failure) {
  uint8_t bytes[4];
  if (stream.Read(bytes, 4) != 4) throw ERasterError(failure);
  return GetI32(bytes);
}

// Fields go to fixed offsets one by one, so the layout in the file does not depend on struct
// padding or host byte order. DecodeHeader has to use the same offsets.
void EncodeHeader(const THckHeader& h, uint8_t* p) {
  std::memcpy(p, h.Signature, 8);
  PutI32(p + 8, h.Width);
  PutI32(p + 12, h.Height);
  PutI32(p + 16, h.PageCount);
  p[20] = h.AlphaBits;
  p[21] = h.RedBits;
  p[22] = h.GreenBits;
  p[23] = h.BlueBits;
  p[24] = h.GreyBits;
  p[25] = h.Compression;
  p[26] = static_cast<uint8_t>(h.Reserved);
  p[27] = static_cast<uint8_t>(h.Reserved >> 8);
}

// Copies the values unchecked; sizes, page count, depths and compression are judged later, where
// they are used.
THckHeader DecodeHeader(const uint8_t* p) {
  THckHeader h;
  std::memcpy(h.Signature, p, 8);
  h.Width = GetI32(p + 8);
  h.Height = GetI32(p + 12);
  h.PageCount = GetI32(p + 16);
  h.AlphaBits = p[20];
  h.RedBits = p[21];
  h.GreenBits = p[22];
  h.BlueBits = p[23];
  h.GreyBits = p[24];
  h.Compression = p[25];
  h.Reserved = static_cast<uint16_t>(p[26] | (p[27] << 8));
  return h;
}

// The first up to four UTF-16LE characters before a NUL are "HCK".
bool HasSignature(const uint8_t* p, size_t size) {
  static constexpr char kName[] = "HCK";
  // The count may reach four so that a longer name is refused: "HCKX" gives 4, not 3. When just
  // six bytes could be read, the loop stops at 3 and the name still matches.
  size_t chars = 0;
  while (chars < 4 && 2 * chars + 1 < size && (p[2 * chars] | p[2 * chars + 1]) != 0) ++chars;
  if (chars != 3) return false;
  for (size_t i = 0; i < 3; ++i)
    if (p[2 * i] != kName[i] || p[2 * i + 1] != 0) return false;
  return true;
}

// Reads the planes of a page one after the other, refusing to pass its end.
class TPlaneReader {
 public:
  TPlaneReader(const uint8_t* page, size_t size) : FPos(page), FEnd(page + size) {}
  const uint8_t* Take(size_t bytes) {
    // Compared with the bytes left instead of moving the pointer first, since forming a pointer
    // past the buffer's end would already be undefined.
    if (bytes > static_cast<size_t>(FEnd - FPos)) throw ERasterError(kCorrupted);
    const uint8_t* plane = FPos;
    FPos += bytes;
    return plane;
  }

 private:
  const uint8_t* FPos;
  const uint8_t* FEnd;
};

// The first pixel is the highest bit: pixel 10 is in byte 1, shifted right by 5. Rows are not
// padded to whole bytes, as i counts pixels through the whole picture.
bool BitAt(const uint8_t* plane, size_t i) { return (plane[i >> 3] >> (7 - (i & 7))) & 1; }

// The byte of each pixel in memory order B, G, R, A.
void SpreadPlane(const uint8_t* plane, uint8_t* pixels, size_t count, int channel) {
  for (size_t i = 0; i < count; ++i) pixels[4 * i + channel] = plane[i];
}

// Byte offsets of the channels within a pixel in memory, for code that addresses the bitmap as raw
// bytes.
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kAlpha = 3;

}  // namespace

bool THckImage::CanLoadStream(TStream* stream) {
  if (!stream) return false;
  const int64_t start = stream->Position();
  uint8_t bytes[THckHeader::kSize] = {};
  const size_t got = stream->Read(bytes, sizeof bytes);
  stream->SetPosition(start);
  return HasSignature(bytes, got);
}

void THckImage::ReadHeader(TStream& stream) {
  uint8_t bytes[THckHeader::kSize];
  if (stream.Read(bytes, sizeof bytes) != sizeof bytes || !HasSignature(bytes, sizeof bytes))
    throw ERasterError(kCorrupted);
  FHeader = DecodeHeader(bytes);
  FWidth = FHeader.Width;
  FHeight = FHeader.Height;
  // FHeader.PageCount keeps the value from the file, which SeekPage tests; FPageCount is raised to
  // at least 1.
  FPageCount = std::max(FHeader.PageCount, 1);
}

size_t THckImage::UnpackedSize() const {
  CheckRasterSize(FHeader.Width, FHeader.Height);
  // The depths are summed and rounded up to whole bytes per pixel, so 1 + 8 + 8 + 8 = 25 bits give
  // 4 bytes. One-bit planes need less than that, and PlanesToPixels may leave the end of the page
  // unread.
  const int bits =
      FHeader.AlphaBits + FHeader.RedBits + FHeader.GreenBits + FHeader.BlueBits + FHeader.GreyBits;
  return static_cast<size_t>(FHeader.Width) * static_cast<size_t>(FHeader.Height) *
         static_cast<size_t>((bits + 7) / 8);
}

// Leaves the stream at the first byte of the page's own data. With a page count of 1 or less there
// is no length prefix, so nothing is read.
void THckImage::SeekPage(TStream& stream, int pageIndex) {
  if (FHeader.PageCount <= 1) {
    CheckSinglePage(pageIndex);
    return;
  }
  if (pageIndex < 0 || pageIndex >= FHeader.PageCount)
    throw ERasterError("Requested non-existing page");
  int32_t length = ReadI32(stream, kCorrupted);
  // Each turn steps over one page and reads the length of the next: for page 2, the lengths of
  // pages 0, 1 and 2 are read and two pages are skipped.
  for (int skipped = 0; skipped < pageIndex; ++skipped) {
    // Tested before the seek, so a bad length cannot move the stream backwards or past its end.
    if (length < 0 || length > stream.Remaining()) throw ERasterError(kCorrupted);
    stream.Seek(length, platform::TSeekOrigin::soCurrent);
    length = ReadI32(stream, kCorrupted);
  }
  if (length < 0) throw ERasterError(kCorrupted);
}

std::unique_ptr<uint8_t[]> THckImage::ReadPage(TStream& stream, size_t size) {
  if (FHeader.Compression == 0) {
    // Tested before the allocation, so a short file that claims a huge picture is refused without
    // taking the memory.
    if (static_cast<int64_t>(size) > stream.Remaining()) throw ERasterError(kCorrupted);
    auto page = std::make_unique_for_overwrite<uint8_t[]>(size);
    stream.ReadBuffer(page.get(), size);
    return page;
  }
  // DecodeOther gets the stream at the start of the page data, before the two lengths that belong
  // to compression 1 are read.
  if (FHeader.Compression != 1) return DecodeOther(FHeader.Compression, stream, size);
  const int32_t sourceSize = ReadI32(stream, kUnableToDecompress);
  const int32_t packedSize = ReadI32(stream, kUnableToDecompress);
  // The stored length must equal the size derived from the header, because the planes are later
  // cut from a page of that size. Both lengths are tested before any memory is allocated for them.
  if (sourceSize < 0 || static_cast<size_t>(sourceSize) != size || packedSize <= 0 ||
      !HckPackedSizeFits(size, static_cast<size_t>(packedSize)) || packedSize > stream.Remaining())
    throw ERasterError(kUnableToDecompress);
  // Codec errors, failed reads and failed allocations all come out as the same decompression
  // error.
  try {
    const auto packedBytes = static_cast<size_t>(packedSize);
    auto packed = std::make_unique_for_overwrite<uint8_t[]>(packedBytes);
    stream.ReadBuffer(packed.get(), packedBytes);
    auto page = std::make_unique_for_overwrite<uint8_t[]>(size);
    HckUnpack(packed.get(), packedBytes, page.get(), size);
    return page;
  } catch (const std::exception&) {
    throw ERasterError(kUnableToDecompress);
  }
}

void THckImage::LoadFromStream(TStream& stream, TBitmap32& bitmap, int pageIndex,
                               platform::TPoint maxSize) {
  ReadHeader(stream);
  const size_t size = UnpackedSize();
  // Also taken when all depths are zero. Past this point width and height are not zero, which the
  // divisions below rely on.
  if (size == 0) return;
  SeekPage(stream, pageIndex);
  auto page = ReadPage(stream, size);

  const int width = FHeader.Width;
  const int height = FHeader.Height;
  // The tighter side decides: 4000 x 3000 into 1000 x 1000 gives min(0.25, 0.333) = 0.25, hence
  // 1000 x 750.
  const float scale = std::min(static_cast<float>(maxSize.X) / static_cast<float>(width),
                               static_cast<float>(maxSize.Y) / static_cast<float>(height));
  // A maxSize of zero or less in either direction means no limit, and a page is never enlarged.
  if (!(scale > 0) || scale >= 1) {
    bitmap.SetSizeForOverwrite(width, height);
    PlanesToPixels(page.get(), size, bitmap);
    return;
  }
  TBitmap32 full;
  full.SetSizeForOverwrite(width, height);
  PlanesToPixels(page.get(), size, full);
  // The planes are no longer needed; freeing them before the smaller bitmap is allocated lowers
  // the peak memory.
  page.reset();
  bitmap.SetSizeForOverwrite(
      static_cast<int>(platform::DelphiRound(static_cast<float>(width) * scale)),
      static_cast<int>(platform::DelphiRound(static_cast<float>(height) * scale)));
  BoxDownsample32(bitmap, bitmap.BoundsRect(), full, full.BoundsRect());
}

std::unique_ptr<uint8_t[]> THckImage::DecodeOther(int, TStream&, size_t) {
  throw ERasterError("No suitable codec found");
}

// Planes are taken in the order alpha, red, green, blue, grey, skipping those of depth 0. The
// alpha step writes whole pixels and so has to come first; the later steps replace single colour
// bytes in them.
void THckImage::PlanesToPixels(const uint8_t* page, size_t size, TBitmap32& bitmap) {
  const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  auto* pixels = reinterpret_cast<uint8_t*>(bitmap.Bits());
  TPlaneReader reader(page, size);
  const auto takePlane = [&](uint8_t bits) {
    return reader.Take(bits == 1 ? (count + 7) / 8 : count);
  };

  if (FHeader.AlphaBits == 8 && FHeader.RedBits == 8 && FHeader.GreenBits == 8 &&
      FHeader.BlueBits == 8 && FHeader.GreyBits == 0) {
    // What the writer produces, in one pass.
    const uint8_t* a = takePlane(8);
    // Separate statements fix the order in which the reader advances; as arguments of one call,
    // the planes could be taken in any order.
    const uint8_t* r = takePlane(8);
    const uint8_t* g = takePlane(8);
    const uint8_t* b = takePlane(8);
    platform::TColor32* out = bitmap.Bits();
    for (size_t i = 0; i < count; ++i) out[i] = platform::Color32(r[i], g[i], b[i], a[i]);
    return;
  }

  switch (FHeader.AlphaBits) {
    case 0:
      std::fill(bitmap.Bits(), bitmap.Bits() + count, platform::clBlack32);
      break;
    case 1: {
      const uint8_t* plane = takePlane(1);
      for (size_t i = 0; i < count; ++i)
        bitmap.Bits()[i] = BitAt(plane, i) ? platform::clBlack32 : 0;
      break;
    }
    case 8: {
      const uint8_t* plane = takePlane(8);
      for (size_t i = 0; i < count; ++i) bitmap.Bits()[i] = platform::TColor32{plane[i]} << 24;
      break;
    }
    default:
      throw ERasterError(kCorrupted);  // unsupported bit depth
  }
  const std::pair<uint8_t, int> colours[] = {
      {FHeader.RedBits, kRed}, {FHeader.GreenBits, kGreen}, {FHeader.BlueBits, kBlue}};
  for (const auto& [bits, channel] : colours) {
    // A missing colour takes nothing from the page and keeps the zero that the alpha step left in
    // its channel.
    if (bits == 0) continue;
    if (bits != 8) throw ERasterError(kCorrupted);
    SpreadPlane(takePlane(8), pixels, count, channel);
  }
  if (FHeader.GreyBits == 0) return;
  if (FHeader.GreyBits != 1 && FHeader.GreyBits != 8) throw ERasterError(kCorrupted);
  // Grey replaces all three colour bytes, even those just filled from colour planes, and leaves
  // alpha alone. A one-bit plane yields 0 or 255.
  const uint8_t* plane = takePlane(FHeader.GreyBits);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t grey = FHeader.GreyBits == 8 ? plane[i] : BitAt(plane, i) ? 0xFF : 0;
    pixels[4 * i + kBlue] = pixels[4 * i + kGreen] = pixels[4 * i + kRed] = grey;
  }
}

void THckImage::SaveToStream(TStream& stream, const TBitmap32& bitmap) {
  FHeader = THckHeader{};
  FHeader.Width = FWidth = bitmap.Width();
  FHeader.Height = FHeight = bitmap.Height();
  uint8_t header[THckHeader::kSize];
  EncodeHeader(FHeader, header);
  stream.WriteBuffer(header, sizeof header);

  const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  // A bitmap of no pixels is written as the header alone, without the two lengths.
  if (count == 0) return;
  std::vector<uint8_t> packed;
  try {
    const size_t size = 4 * count;
    // The planes are a scratch copy, as HckPack changes its input.
    auto planes = std::make_unique_for_overwrite<uint8_t[]>(size);
    const auto* pixels = reinterpret_cast<const uint8_t*>(bitmap.Bits());
    const int order[] = {kAlpha, kRed, kGreen, kBlue};
    // The planes are split in pieces of pixels side by side.
    const size_t pieces = (count + kHckPieceBytes - 1) / kHckPieceBytes;
    // Each band fills its own pixel range in all four planes, so no two bands write the same byte
    // and no lock is needed. 5,000,000 pixels make 3 bands of 2,097,152, the last one cut short at
    // 5,000,000.
    platform::RunBands(static_cast<int>(pieces), [&](int band, unsigned) {
      const size_t begin = static_cast<size_t>(band) * kHckPieceBytes;
      const size_t end = std::min(count, begin + kHckPieceBytes);
      for (int k = 0; k < 4; ++k) {
        uint8_t* plane = planes.get() + k * count;
        for (size_t i = begin; i < end; ++i) plane[i] = pixels[4 * i + order[k]];
      }
    });
    packed = HckPack(planes.get(), size);
    // The packed length is stored as a signed 32-bit number, so a longer block could not be
    // described.
    if (packed.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw ERasterError("too large");
  } catch (const std::exception&) {
    throw ERasterError("Unable to compress");
  }
  uint8_t sizes[8];
  // The unpacked length comes first, then the packed one, as ReadPage takes them.
  PutI32(sizes, static_cast<int32_t>(4 * count));
  PutI32(sizes + 4, static_cast<int32_t>(packed.size()));
  stream.WriteBuffer(sizes, sizeof sizes);
  stream.WriteBuffer(packed.data(), packed.size());
}

}  // namespace engine
