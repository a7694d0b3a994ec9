#include "engine/pixels/convolution.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/stretch_transfer.h"

namespace engine {

using platform::TBitmap32;
using platform::TColor32;

int32_t ClampToByte(int32_t value) {
  if (value > 254) return 255;
  if (value <= 0) return 0;
  return value;
}

namespace {

// Kernels whose sums always fit 16 bits (the usual sharpen and soften kernels) take a path that
// the compiler vectorises; the others sum in 64 bits with the filter's 32-bit wrap-around.
constexpr int64_t kShortSum = 32767;

// The weighted sums of nine neighbours for n bytes; each neighbour byte i - 4, i, i + 4 of the
// rows above, at and below. Compiled for AVX2 too: the hottest loop of the filter.
[[gnu::target_clones("avx2", "default")]] void SumShort(const int16_t* w, const uint8_t* a,
                                                        const uint8_t* m, const uint8_t* b,
                                                        int16_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<int16_t>(w[0] * a[i] + w[1] * a[i + 4] + w[2] * a[i + 8] + w[3] * m[i] +
                                w[4] * m[i + 4] + w[5] * m[i + 8] + w[6] * b[i] + w[7] * b[i + 4] +
                                w[8] * b[i + 8]);
}

// Filters the bytes [4, 4 * (width - 1)) of the middle row (every channel alike: the neighbours
// of byte i are i - 4 and i + 4) into out.
class TRowFilter {
 public:
  TRowFilter(const TKernel3x3& kernel, uint16_t divisor, int width)
      : FKernel(kernel), FDivisor(divisor), FCount(static_cast<size_t>(width - 2) * 4) {
    int64_t reach = 0;
    for (int32_t w : kernel) reach += std::abs(int64_t{w}) * 255;
    FShort = reach <= kShortSum;
    if (FShort) FSums.resize(FCount);
  }

  void Run(const uint8_t* above, const uint8_t* middle, const uint8_t* below, uint8_t* out) {
    if (FShort)
      RunShort(above, middle, below, out + 4);
    else
      RunWide(above, middle, below, out + 4);
  }

 private:
  void RunShort(const uint8_t* a, const uint8_t* m, const uint8_t* b, uint8_t* out) {
    int16_t w[9];
    for (size_t k = 0; k < 9; ++k) w[k] = static_cast<int16_t>(FKernel[k]);
    int16_t* s = FSums.data();
    SumShort(w, a, m, b, s, FCount);
    if (FDivisor == 1) {
      for (size_t i = 0; i < FCount; ++i)
        out[i] = static_cast<uint8_t>(std::clamp<int16_t>(s[i], 0, 255));
      return;
    }
    // Half a unit towards the sign keeps the truncation exact despite the reciprocal's rounding
    // (|sum| < 2^22).
    const float rcp = 1.0f / static_cast<float>(FDivisor);
    for (size_t i = 0; i < FCount; ++i) {
      const float v = static_cast<float>(s[i]);
      const int32_t q = static_cast<int32_t>((v + (v < 0 ? -0.5f : 0.5f)) * rcp);
      out[i] = static_cast<uint8_t>(std::clamp(q, 0, 255));
    }
  }

  void RunWide(const uint8_t* a, const uint8_t* m, const uint8_t* b, uint8_t* out) const {
    const uint8_t* rows[3] = {a, m, b};
    for (size_t i = 0; i < FCount; ++i) {
      int64_t sum = 0;
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
          sum += int64_t{FKernel[static_cast<size_t>(r * 3 + k)]} * rows[r][i + k * 4];
      const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum));
      out[i] = static_cast<uint8_t>(ClampToByte(wrapped / FDivisor));
    }
  }

  const TKernel3x3& FKernel;
  uint16_t FDivisor;
  size_t FCount;
  bool FShort = true;
  std::vector<int16_t> FSums;
};

const uint8_t* RowBytes(const TBitmap32& bmp, int y) {
  return reinterpret_cast<const uint8_t*>(bmp.ScanLine(y));
}

// Runs body and raises any failure again as a plain error with the same message.
template <typename Body>
void Filtering(Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

void CheckDivisor(uint16_t divisor) {
  if (divisor == 0) throw std::runtime_error("Division by zero");
}

// Puts a filtered row (bytes from pixel 0) into the interior of a bitmap row, keeping alpha
// unless it was filtered too.
void WriteRow(const uint8_t* filtered, TColor32* row, int width, bool alpha) {
  const size_t interior = static_cast<size_t>(width - 2);
  if (alpha) {
    std::memcpy(row + 1, filtered + 4, interior * 4);
    return;
  }
  for (size_t x = 1; x <= interior; ++x) {
    TColor32 v;
    std::memcpy(&v, filtered + x * 4, 4);
    row[x] = (v & 0x00FFFFFFu) | (row[x] & 0xFF000000u);
  }
}

// Filters src's interior rows into dst (same size, a copy of src).
void ConvolveInto(const TKernel3x3& kernel, uint16_t divisor, const TBitmap32& src,
                  TBitmap32& dst) {
  TRowFilter filter(kernel, divisor, src.Width());
  std::vector<uint8_t> out(static_cast<size_t>(src.Width()) * 4);
  for (int y = 1; y + 1 < src.Height(); ++y) {
    filter.Run(RowBytes(src, y - 1), RowBytes(src, y), RowBytes(src, y + 1), out.data());
    WriteRow(out.data(), dst.ScanLine(y), src.Width(), false);
  }
}

// In place, keeping only the unfiltered copies of the row above and the current row.
void ConvolveInPlace(const TKernel3x3& kernel, uint16_t divisor, TBitmap32& bitmap, bool alpha) {
  const int w = bitmap.Width();
  if (w < 3 || bitmap.Height() < 3) return;
  Filtering([&] {
    CheckDivisor(divisor);
    const size_t bytes = static_cast<size_t>(w) * 4;
    TRowFilter filter(kernel, divisor, w);
    std::vector<uint8_t> above(RowBytes(bitmap, 0), RowBytes(bitmap, 0) + bytes), middle(bytes),
        out(bytes);
    for (int y = 1; y + 1 < bitmap.Height(); ++y) {
      std::memcpy(middle.data(), RowBytes(bitmap, y), bytes);
      filter.Run(above.data(), middle.data(), RowBytes(bitmap, y + 1), out.data());
      WriteRow(out.data(), bitmap.ScanLine(y), w, alpha);
      above.swap(middle);
    }
  });
}

}  // namespace

void Convolve3x3(const TKernel3x3& kernel, uint16_t divisor, TBitmap32& bitmap) {
  ConvolveInPlace(kernel, divisor, bitmap, false);
}

void Convolve3x3WithAlpha(const TKernel3x3& kernel, uint16_t divisor, TBitmap32& bitmap) {
  ConvolveInPlace(kernel, divisor, bitmap, true);
}

void Convolve3x3Offset(const TKernel3x3& kernel, uint16_t divisor, const TBitmap32& src,
                       TBitmap32& dst, int dx, int dy) {
  if (src.Width() < 3 || src.Height() < 3) return;
  Filtering([&] {
    CheckDivisor(divisor);
    TBitmap32 filtered = src;
    ConvolveInto(kernel, divisor, src, filtered);
    platform::BlockTransfer(dst, dx, dy, dst.BoundsRect(), filtered, filtered.BoundsRect(),
                            platform::dmOpaque);
  });
}

}  // namespace engine
