// The PNG writer: rows filtered as libpng filters them by default, deflated through zlib
// directly, so that the deepest level can be bounded (below), and written as chunks.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/raster/png_chunk.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_error.h"
#include "platform/parallel_bands.h"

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

// The filtered rows are deflated in pieces of about this many bytes, each on a thread of its own
// (platform::RunBands) with the window of bytes before it as its dictionary: the pieces pack as
// the whole stream in one go would, but for the few bytes of the sync flush that ends each piece
// but the last on a byte boundary, where the next one's stream joins on.
constexpr size_t kPieceBytes = size_t{1} << 20;
constexpr size_t kWindowBytes = size_t{1} << kWindowBits;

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
    Follow(row);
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
  // The row that the next one is filtered against.
  void Follow(const std::vector<uint8_t>& row) { FPrevious = row; }

 private:
  size_t FPixelBytes;
  std::vector<uint8_t> FPrevious;
  std::array<std::vector<uint8_t>, kFilterCount> FFiltered;
};

// One piece of the raw deflate stream of the image data, from its dictionary on.
class TDeflatePiece {
 public:
  TDeflatePiece(int level, const std::vector<uint8_t>& dictionary) {
    if (deflateInit2(&FZ, level, Z_DEFLATED, -kWindowBits, kMemoryLevel, Z_FILTERED) != Z_OK)
      throw std::bad_alloc();
    if (level == kDeepestLevel)
      deflateTune(&FZ, kDeepestGoodLength, kDeepestLazy, kDeepestNice, kDeepestChain);
    if (!dictionary.empty() &&
        deflateSetDictionary(&FZ, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
      throw ERasterError("PNG error: zlib failed to compress");
  }
  ~TDeflatePiece() { deflateEnd(&FZ); }
  TDeflatePiece(const TDeflatePiece&) = delete;
  TDeflatePiece& operator=(const TDeflatePiece&) = delete;

  void Write(const std::vector<uint8_t>& bytes) {
    FAdler = adler32_z(FAdler, bytes.data(), bytes.size());
    FLength += bytes.size();
    FZ.next_in = const_cast<Bytef*>(bytes.data());
    FZ.avail_in = static_cast<uInt>(bytes.size());
    while (FZ.avail_in > 0) Deflate(Z_NO_FLUSH);
  }
  // Ends the last piece of the stream, or any other on a byte boundary.
  void Finish(bool last) {
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    while (Deflate(flush) != Z_STREAM_END && (FZ.avail_out == 0 || last)) {
    }
    FOutput.resize(FOutput.size() - FZ.avail_out);
  }

  const std::vector<uint8_t>& Output() const { return FOutput; }
  uLong Adler() const { return FAdler; }
  size_t Length() const { return FLength; }

 private:
  int Deflate(int flush) {
    if (FZ.avail_out == 0) {
      const size_t used = FOutput.size();
      FOutput.resize(std::max<size_t>(2 * used, 1 << 16));
      FZ.next_out = FOutput.data() + used;
      FZ.avail_out = static_cast<uInt>(FOutput.size() - used);
    }
    const int result = deflate(&FZ, flush);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
      throw ERasterError("PNG error: zlib failed to compress");
    return result;
  }

  z_stream FZ{};
  std::vector<uint8_t> FOutput;
  uLong FAdler = adler32_z(0, nullptr, 0);
  size_t FLength = 0;
};

// The two bytes before a zlib stream, as deflateInit2 writes them: a 32 KiB window and the class
// of the level.
std::array<uint8_t, 2> ZlibHeader(int level) {
  const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (Z_DEFLATED + ((kWindowBits - 8) << 4)) << 8 | levelClass << 6;
  header += 31 - header % 31;
  return {static_cast<uint8_t>(header >> 8), static_cast<uint8_t>(header)};
}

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
  const size_t pixelBytes = withAlpha ? 4 : 3;
  const size_t rowBytes = static_cast<size_t>(bitmap.Width()) * pixelBytes;
  const int height = bitmap.Height();
  // Each filtered row is its bytes after a filter-type byte.
  const int pieceRows = static_cast<int>(std::max<size_t>(kPieceBytes / (rowBytes + 1), 1));
  const int dictionaryRows = static_cast<int>((kWindowBytes + rowBytes) / (rowBytes + 1));
  const int pieces = (height + pieceRows - 1) / pieceRows;
  std::vector<std::unique_ptr<TDeflatePiece>> deflated(static_cast<size_t>(pieces));
  platform::RunBands(pieces, [&](int piece, unsigned) {
    const int top = piece * pieceRows, bottom = std::min(height, top + pieceRows);
    const int first = std::max(top - dictionaryRows, 0);
    std::vector<uint8_t> row(rowBytes), dictionary;
    TRowFilter filter(rowBytes, pixelBytes);
    if (first > 0) {
      RowBytes(bitmap, first - 1, withAlpha, row);
      filter.Follow(row);
    }
    for (int y = first; y < top; ++y) {  // the rows before the piece, as they were filtered
      RowBytes(bitmap, y, withAlpha, row);
      const std::vector<uint8_t>& filtered = filter.Filter(row);
      dictionary.insert(dictionary.end(), filtered.begin(), filtered.end());
    }
    if (dictionary.size() > kWindowBytes)
      dictionary.erase(dictionary.begin(), dictionary.end() - kWindowBytes);
    auto out = std::make_unique<TDeflatePiece>(compressionLevel, dictionary);
    for (int y = top; y < bottom; ++y) {
      RowBytes(bitmap, y, withAlpha, row);
      out->Write(filter.Filter(row));
    }
    out->Finish(piece + 1 == pieces);
    deflated[static_cast<size_t>(piece)] = std::move(out);
  });
  // The zlib stream: its header, the pieces, the Adler-32 sum of all filtered bytes.
  const std::array<uint8_t, 2> header = ZlibHeader(compressionLevel);
  std::vector<uint8_t> zlib(header.begin(), header.end());
  uLong adler = adler32_z(0, nullptr, 0);
  for (const std::unique_ptr<TDeflatePiece>& piece : deflated) {
    zlib.insert(zlib.end(), piece->Output().begin(), piece->Output().end());
    adler = adler32_combine(adler, piece->Adler(), static_cast<z_off_t>(piece->Length()));
  }
  for (int shift = 24; shift >= 0; shift -= 8) zlib.push_back(static_cast<uint8_t>(adler >> shift));
  stream.WriteBuffer(kPngSignature, sizeof kPngSignature);
  WritePngChunk(stream, "IHDR", HeaderChunk(bitmap, withAlpha));
  for (size_t at = 0; at < zlib.size(); at += kIdatSize)
    WritePngChunk(stream, "IDAT", zlib.data() + at, std::min(kIdatSize, zlib.size() - at));
  WritePngChunk(stream, "IEND", nullptr, 0);
}

}  // namespace engine
