#include "engine/convolution.h"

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

// Sums of weights times bytes stay exact in single precision, and so does the rounding-safe
// division below, while |sum| < 2^22.
constexpr int64_t kFloatSafeSum = int64_t{1} << 22;

// Filters the bytes [4, 4 * (width - 1)) of the middle row (every channel alike: the neighbours
// of byte i are i - 4 and i + 4) into out.
class TRowFilter {
 public:
  TRowFilter(const TKernel3x3& kernel, uint16_t divisor, int width)
      : FKernel(kernel), FDivisor(divisor), FCount(static_cast<size_t>(width - 2) * 4) {
    int64_t reach = 0;
    for (int32_t w : kernel) reach += std::abs(int64_t{w}) * 255;
    FFloat = reach < kFloatSafeSum;
    FSums.resize(FCount);
  }

  void Run(const uint8_t* above, const uint8_t* middle, const uint8_t* below, uint8_t* out) {
    if (FFloat)
      RunFloat(above, middle, below, out);
    else
      RunWide(above, middle, below, out);
  }

 private:
  void RunFloat(const uint8_t* above, const uint8_t* middle, const uint8_t* below, uint8_t* out) {
    const uint8_t* rows[3] = {above, middle, below};
    float* s = FSums.data();
    std::fill(FSums.begin(), FSums.end(), 0.0f);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        const float w = static_cast<float>(FKernel[static_cast<size_t>(r * 3 + k)]);
        if (w == 0) continue;
        const uint8_t* p = rows[r] + k * 4;  // byte i + 4 of the row is the centre
        for (size_t i = 0; i < FCount; ++i) s[i] += w * static_cast<float>(p[i]);
      }
    const float rcp = 1.0f / static_cast<float>(FDivisor);
    for (size_t i = 0; i < FCount; ++i) {
      // Half a unit towards the sign keeps truncation exact despite the reciprocal's rounding.
      const float q = FDivisor == 1 ? s[i] : (s[i] + (s[i] < 0 ? -0.5f : 0.5f)) * rcp;
      out[i + 4] = static_cast<uint8_t>(ClampToByte(static_cast<int32_t>(q)));
    }
  }

  void RunWide(const uint8_t* above, const uint8_t* middle, const uint8_t* below, uint8_t* out) const {
    const uint8_t* rows[3] = {above, middle, below};
    for (size_t i = 0; i < FCount; ++i) {
      int64_t sum = 0;
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) sum += int64_t{FKernel[static_cast<size_t>(r * 3 + k)]} * rows[r][i + k * 4];
      // The 32-bit arithmetic of the filter wraps.
      const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum));
      out[i + 4] = static_cast<uint8_t>(ClampToByte(wrapped / FDivisor));
    }
  }

  const TKernel3x3& FKernel;
  uint16_t FDivisor;
  size_t FCount;
  bool FFloat = true;
  std::vector<float> FSums;
};

const uint8_t* RowBytes(const TBitmap32& bmp, int y) { return reinterpret_cast<const uint8_t*>(bmp.ScanLine(y)); }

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

// Filters src's interior rows into dst (same size, a copy of src), keeping alpha when asked.
void ConvolveInto(const TKernel3x3& kernel, uint16_t divisor, const TBitmap32& src, TBitmap32& dst, bool alpha) {
  const int w = src.Width();
  TRowFilter filter(kernel, divisor, w);
  std::vector<uint8_t> out(static_cast<size_t>(w) * 4);
  for (int y = 1; y + 1 < src.Height(); ++y) {
    filter.Run(RowBytes(src, y - 1), RowBytes(src, y), RowBytes(src, y + 1), out.data());
    TColor32* row = dst.ScanLine(y);
    const uint8_t* o = out.data();
    for (int x = 1; x + 1 < w; ++x) {
      TColor32 v;
      std::memcpy(&v, o + x * 4, 4);
      row[x] = alpha ? v : (v & 0x00FFFFFFu) | (row[x] & 0xFF000000u);
    }
  }
}

void ConvolveInPlace(const TKernel3x3& kernel, uint16_t divisor, TBitmap32& bitmap, bool alpha) {
  if (bitmap.Width() < 3 || bitmap.Height() < 3) return;
  Filtering([&] {
    CheckDivisor(divisor);
    const TBitmap32 copy = bitmap;
    ConvolveInto(kernel, divisor, copy, bitmap, alpha);
  });
}

}  // namespace

void Convolve3x3(const TKernel3x3& kernel, uint16_t divisor, TBitmap32& bitmap) {
  ConvolveInPlace(kernel, divisor, bitmap, false);
}

void Convolve3x3WithAlpha(const TKernel3x3& kernel, uint16_t divisor, TBitmap32& bitmap) {
  ConvolveInPlace(kernel, divisor, bitmap, true);
}

void Convolve3x3Offset(const TKernel3x3& kernel, uint16_t divisor, const TBitmap32& src, TBitmap32& dst, int dx,
                       int dy) {
  if (src.Width() < 3 || src.Height() < 3) return;
  Filtering([&] {
    CheckDivisor(divisor);
    TBitmap32 filtered = src;
    ConvolveInto(kernel, divisor, src, filtered, false);
    platform::BlockTransfer(dst, dx, dy, dst.BoundsRect(), filtered, filtered.BoundsRect(), platform::dmOpaque);
  });
}

}  // namespace engine
