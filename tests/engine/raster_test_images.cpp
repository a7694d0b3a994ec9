/*
 * Shared helpers for the raster tests. They make a gradient picture, compress and decompress JPEGs
 * directly through TurboJPEG to give a reference independent of the engine's codecs, and compare
 * bitmaps. TurboJPEG failures become exceptions, while the check on used targets reports through
 * GoogleTest.
 */
#include "raster_test_images.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace rastertest {

using platform::TBitmap32;

// Each ramp runs from 0 to 255 across the picture: at width 5, red is 0, 63, 127, 191, 255. The
// max with 1 avoids a division by zero when a side is one pixel long.
TBitmap32 Gradient(int width, int height, uint8_t alpha) {
  TBitmap32 bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(
          x, y,
          platform::Color32(static_cast<uint8_t>(x * 255 / std::max(1, width - 1)),
                            static_cast<uint8_t>(y * 255 / std::max(1, height - 1)),
                            static_cast<uint8_t>((x + y) * 255 / std::max(1, width + height - 2)),
                            alpha));
  return bitmap;
}

namespace {

struct TTurbo {
  explicit TTurbo(tjhandle h) : Handle(h) {
    // Throwing here means the destructor does not run, so it never gets a null handle.
    if (!h) throw std::runtime_error("TurboJPEG init failed");
  }
  ~TTurbo() { tjDestroy(Handle); }
  tjhandle Handle;
};

}  // namespace

std::vector<uint8_t> TurboJpeg(int width, int height, bool progressive) {
  const TBitmap32 source = Gradient(width, height);
  TTurbo turbo(tjInitCompress());
  // A null pointer makes TurboJPEG allocate the output itself, which is why the bytes are copied
  // and then released with tjFree.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(turbo.Handle, reinterpret_cast<const unsigned char*>(source.Bits()), width, 0,
                  height, TJPF_BGRA, &jpeg, &size, TJSAMP_420, 90,
                  progressive ? TJFLAG_PROGRESSIVE : 0) != 0)
    throw std::runtime_error(tjGetErrorStr2(turbo.Handle));
  std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  return bytes;
}

TBitmap32 TurboDecode(const std::vector<uint8_t>& jpeg, int denominator) {
  TTurbo turbo(tjInitDecompress());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(turbo.Handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                          &colorspace))
    throw std::runtime_error(tjGetErrorStr2(turbo.Handle));
  const tjscalingfactor factor{1, denominator};
  // TJSCALED rounds up, so a width of 17 at denominator 2 gives (17 + 1) / 2 = 9.
  TBitmap32 bitmap(TJSCALED(width, factor), TJSCALED(height, factor));
  if (tjDecompress2(turbo.Handle, jpeg.data(), jpeg.size(),
                    reinterpret_cast<unsigned char*>(bitmap.Bits()), bitmap.Width(), 0,
                    bitmap.Height(), TJPF_BGRA, 0))
    throw std::runtime_error(tjGetErrorStr2(turbo.Handle));
  return bitmap;
}

platform::TMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
  return platform::TMemoryStream(bytes);
}

int MaxChannelDifference(const TBitmap32& a, const TBitmap32& b) {
  // Channels differ by at most 255, so 256 fails any sensible tolerance when the sizes do not
  // match.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 256;
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a.Pixel(x, y) >> shift) & 0xFF) -
                                       static_cast<int>((b.Pixel(x, y) >> shift) & 0xFF)));
  return most;
}

void ExpectDecodeFillsUsedTarget(const std::function<void(TBitmap32&)>& decode) {
  TBitmap32 fresh;
  decode(fresh);
  // Without pixels the comparison below would cover zero bytes and pass for nothing.
  ASSERT_FALSE(fresh.Empty());
  TBitmap32 used(fresh.Width(), fresh.Height());
  used.Clear(0xA55AC33Cu);
  decode(used);
  // memcmp reads fresh's size from both bitmaps, so the sizes must match first. A failed ASSERT
  // leaves this helper only, not the calling test.
  ASSERT_EQ(used.Width(), fresh.Width());
  ASSERT_EQ(used.Height(), fresh.Height());
  EXPECT_EQ(std::memcmp(used.Bits(), fresh.Bits(),
                        sizeof(platform::TColor32) * fresh.Width() * fresh.Height()),
            0);
}

}  // namespace rastertest
