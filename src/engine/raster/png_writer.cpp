// The PNG writer: rows filtered as libpng filters them by default, deflated through zlib
// directly, so that the deepest level can be bounded (below), and written as chunks.
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/raster/png_chunk.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_error.h"

namespace engine {

using platform::TBitmap32;
using platform::TStream;

namespace {

// zlib's level 9 follows chains of up to 4096 earlier positions for every match; on photos with
// grain or a repeating texture nearly every position hashes alike, so the walks took nine tenths
// of the time, some 30 times level 6. Level 9 keeps its lazy matching over chains of 256, which
// still packs smaller than level 6 at about twice its time.
constexpr int kDeepestLevel = 9;
constexpr int kDeepestGoodLength = 32, kDeepestLazy = 258, kDeepestNice = 258, kDeepestChain = 256;
constexpr int kWindowBits = 15, kMemoryLevel = 8;
constexpr size_t kIdatSize = size_t{1} << 18;

enum TFilter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth, kFilterCount };

uint8_t PaethPredictor(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Each filter's bytes of a row (after its filter-type byte), and the one whose bytes, taken as
// signed, sum smallest: libpng's default choice.
class TRowFilter {
 public:
  TRowFilter(size_t rowBytes, size_t pixelBytes) : FPixelBytes(pixelBytes), FPrevious(rowBytes, 0) {
    for (std::vector<uint8_t>& row : FFiltered) row.resize(rowBytes + 1);
  }

  const std::vector<uint8_t>& Filter(const std::vector<uint8_t>& row) {
    const size_t n = row.size(), bpp = FPixelBytes;
    for (uint8_t f = 0; f < kFilterCount; ++f) FFiltered[f][0] = f;
    for (size_t i = 0; i < n; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, b = FPrevious[i],
                c = i >= bpp ? FPrevious[i - bpp] : 0;
      const uint8_t x = row[i];
      FFiltered[kNone][i + 1] = x;
      FFiltered[kSub][i + 1] = static_cast<uint8_t>(x - a);
      FFiltered[kUp][i + 1] = static_cast<uint8_t>(x - b);
      FFiltered[kAverage][i + 1] = static_cast<uint8_t>(x - (a + b) / 2);
      FFiltered[kPaeth][i + 1] = static_cast<uint8_t>(x - PaethPredictor(a, b, c));
    }
    FPrevious = row;
    size_t best = 0;
    uint64_t bestSum = UINT64_MAX;
    for (size_t f = 0; f < kFilterCount; ++f) {
      uint64_t sum = 0;
      for (size_t i = 1; i <= n; ++i)
        sum += static_cast<uint64_t>(std::abs(int8_t(FFiltered[f][i])));
      if (sum < bestSum) {
        bestSum = sum;
        best = f;
      }
    }
    return FFiltered[best];
  }

 private:
  size_t FPixelBytes;
  std::vector<uint8_t> FPrevious;
  std::array<std::vector<uint8_t>, kFilterCount> FFiltered;
};

// The deflate stream of the image data, handed out as IDAT chunks of kIdatSize.
class TIdatWriter {
 public:
  TIdatWriter(TStream& stream, int level) : FStream(stream), FBuffer(kIdatSize) {
    if (deflateInit2(&FZ, level, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_FILTERED) != Z_OK)
      throw std::bad_alloc();
    if (level == kDeepestLevel)
      deflateTune(&FZ, kDeepestGoodLength, kDeepestLazy, kDeepestNice, kDeepestChain);
    StartBuffer();
  }
  ~TIdatWriter() { deflateEnd(&FZ); }
  TIdatWriter(const TIdatWriter&) = delete;
  TIdatWriter& operator=(const TIdatWriter&) = delete;

  void Write(const std::vector<uint8_t>& bytes) {
    FZ.next_in = const_cast<Bytef*>(bytes.data());
    FZ.avail_in = static_cast<uInt>(bytes.size());
    while (FZ.avail_in > 0) Deflate(Z_NO_FLUSH);
  }
  void Finish() {
    while (Deflate(Z_FINISH) != Z_STREAM_END) {
    }
    WriteChunk();
  }

 private:
  int Deflate(int flush) {
    const int result = deflate(&FZ, flush);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
      throw ERasterError("PNG error: zlib failed to compress");
    if (FZ.avail_out == 0) {
      WriteChunk();
      StartBuffer();
    }
    return result;
  }
  void StartBuffer() {
    FZ.next_out = FBuffer.data();
    FZ.avail_out = static_cast<uInt>(FBuffer.size());
  }
  void WriteChunk() {
    const size_t used = FBuffer.size() - FZ.avail_out;
    if (used > 0) WritePngChunk(FStream, "IDAT", FBuffer.data(), used);
  }

  TStream& FStream;
  std::vector<uint8_t> FBuffer;
  z_stream FZ{};
};

std::vector<uint8_t> HeaderChunk(const TBitmap32& bitmap, bool withAlpha) {
  std::vector<uint8_t> ihdr(13, 0);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) ihdr[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
  };
  put32(0, static_cast<uint32_t>(bitmap.Width()));
  put32(4, static_cast<uint32_t>(bitmap.Height()));
  ihdr[8] = 8;                  // bits per sample
  ihdr[9] = withAlpha ? 6 : 2;  // truecolour, with alpha when asked
  return ihdr;                  // deflate compression, adaptive filters, no interlace
}

// R, G, B (and A) bytes of a bitmap row.
void RowBytes(const TBitmap32& bitmap, int y, bool withAlpha, std::vector<uint8_t>& row) {
  const platform::TColor32* pixel = bitmap.ScanLine(y);
  uint8_t* out = row.data();
  for (int x = 0; x < bitmap.Width(); ++x) {
    const platform::TColor32 c = pixel[x];
    *out++ = static_cast<uint8_t>(c >> 16);
    *out++ = static_cast<uint8_t>(c >> 8);
    *out++ = static_cast<uint8_t>(c);
    if (withAlpha) *out++ = static_cast<uint8_t>(c >> 24);
  }
}

}  // namespace

void SaveBitmap32ToPngStream(const TBitmap32& bitmap, TStream& stream, bool withAlpha,
                             int compressionLevel) {
  if (bitmap.Empty()) throw ERasterError("PNG error: Invalid image width or height");
  if (compressionLevel < 0 || compressionLevel > kDeepestLevel)
    throw ERasterError("PNG error: invalid compression level");
  stream.WriteBuffer(kPngSignature, sizeof kPngSignature);
  WritePngChunk(stream, "IHDR", HeaderChunk(bitmap, withAlpha));
  const size_t pixelBytes = withAlpha ? 4 : 3;
  std::vector<uint8_t> row(static_cast<size_t>(bitmap.Width()) * pixelBytes);
  TRowFilter filter(row.size(), pixelBytes);
  TIdatWriter idat(stream, compressionLevel);
  for (int y = 0; y < bitmap.Height(); ++y) {
    RowBytes(bitmap, y, withAlpha, row);
    idat.Write(filter.Filter(row));
  }
  idat.Finish();
  WritePngChunk(stream, "IEND", nullptr, 0);
}

}  // namespace engine
