/*
 * Times encoding and decoding one 12-megapixel picture as HCK, as PNG at level 6 and as plain zlib
 * data. The picture and its packed forms are static locals, built at first use and then shared, so
 * each benchmark touches what it needs before its timed loop starts. The ratios at the end hold
 * HCK against both PNG and zlib.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "engine/raster/hck_image.h"
#include "engine/raster/png_helpers.h"
#include "platform/memory_stream.h"
#include "ratio.h"

namespace {

using platform::TBitmap32;
using platform::TMemoryStream;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// 48,000,000 bytes; the leading int64_t makes the whole product 64-bit.
constexpr int64_t kPlaneBytes = int64_t{4} * kWidth * kHeight;

// Like a photo: smooth shading with a little sensor noise, opaque.
const TBitmap32& Photo() {
  static const TBitmap32 photo = [] {
    TBitmap32 bitmap(kWidth, kHeight);
    // The fixed seed gives the same pixels in every run, so the packed sizes and times stay
    // comparable.
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
      platform::TColor32* line = bitmap.ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        const int noise = static_cast<int>(random() % 5);
        // No channel wraps round: x / 16, y / 12 and (x + y) / 28 each reach 249 at most (3999 /
        // 16, 2999 / 12, 6998 / 28), and the noise adds up to 4, which makes 253.
        line[x] = platform::Color32(static_cast<uint8_t>(x / 16 + noise),
                                    static_cast<uint8_t>(y / 12 + noise),
                                    static_cast<uint8_t>((x + y) / 28 + noise));
      }
    }
    return bitmap;
  }();
  return photo;
}

const TMemoryStream& HckFile() {
  static const TMemoryStream hck = [] {
    TMemoryStream s;
    engine::THckImage().SaveToStream(s, Photo());
    return s;
  }();
  return hck;
}

const TMemoryStream& PngFile() {
  static const TMemoryStream png = [] {
    TMemoryStream s;
    engine::SaveBitmap32ToPngStream(Photo(), s, true, 6);
    return s;
  }();
  return png;
}

void Processed(benchmark::State& state) {
  // Counts unpacked pixel bytes, not packed ones, so the throughput of the formats compares
  // directly whatever size they compress to.
  state.SetBytesProcessed(state.iterations() * kPlaneBytes);
}

void BM_HckEncode(benchmark::State& state) {
  // Builds the picture now; otherwise the first timed pass would pay for it.
  Photo();
  for (auto _ : state) {
    TMemoryStream out;
    engine::THckImage().SaveToStream(out, Photo());
    benchmark::DoNotOptimize(out.Memory());
  }
  Processed(state);
}

void BM_HckDecode(benchmark::State& state) {
  HckFile();
  for (auto _ : state) {
    // A new stream and bitmap for each pass, so that every decode starts at the front of the file
    // and with an empty target.
    TMemoryStream in(HckFile().Bytes());
    TBitmap32 bitmap;
    engine::THckImage().LoadFromStream(in, bitmap, 0, {0, 0});
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  Processed(state);
}

void BM_PngEncodeLevel6(benchmark::State& state) {
  Photo();
  for (auto _ : state) {
    TMemoryStream out;
    engine::SaveBitmap32ToPngStream(Photo(), out, true, 6);
    benchmark::DoNotOptimize(out.Memory());
  }
  Processed(state);
}

void BM_PngDecode(benchmark::State& state) {
  PngFile();
  for (auto _ : state) {
    TMemoryStream in(PngFile().Bytes());
    TBitmap32 bitmap;
    engine::ReadPngToBitmap32(in, bitmap);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  Processed(state);
}

// The references for the codec's own speed: zlib on the same 48 MB of pixel bytes, at its
// fastest level, which works on every byte as the planes' coder does.
const std::vector<uint8_t>& DeflatedPixels() {
  static const std::vector<uint8_t> packed = [] {
    // compressBound gives the worst-case length. compress2 takes it as the room available and
    // replaces it with the length really written, to which the vector is then cut.
    uLongf size = compressBound(static_cast<uLong>(kPlaneBytes));
    std::vector<uint8_t> bytes(size);
    compress2(bytes.data(), &size, reinterpret_cast<const Bytef*>(Photo().Bits()),
              static_cast<uLong>(kPlaneBytes), Z_BEST_SPEED);
    bytes.resize(size);
    return bytes;
  }();
  return packed;
}

void BM_ZlibDeflatePixels(benchmark::State& state) {
  Photo();
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(kPlaneBytes)));
  for (auto _ : state) {
    // Set again for each pass, because compress2 overwrites it with the packed length and the next
    // call would otherwise be offered only that much room.
    uLongf size = packed.size();
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(Photo().Bits()),
              static_cast<uLong>(kPlaneBytes), Z_BEST_SPEED);
    benchmark::DoNotOptimize(packed.data());
  }
  Processed(state);
}

void BM_ZlibInflatePixels(benchmark::State& state) {
  const std::vector<uint8_t>& packed = DeflatedPixels();
  for (auto _ : state) {
    // Allocated and zeroed inside the timed loop, so the reference also pays for a fresh target in
    // each pass.
    std::vector<uint8_t> pixels(static_cast<size_t>(kPlaneBytes));
    uLongf size = pixels.size();
    uncompress(pixels.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
    benchmark::DoNotOptimize(pixels.data());
  }
  Processed(state);
}

BENCHMARK(BM_HckEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HckDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncodeLevel6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflatePixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflatePixels)->Unit(benchmark::kMillisecond);

}  // namespace

// HCK encodes faster than PNG at level 6 and decodes within a small factor of libpng.
PB_RATIO(hck_encode_vs_png6, "BM_HckEncode", "BM_PngEncodeLevel6", 1.0);
PB_RATIO(hck_decode_vs_png, "BM_HckDecode", "BM_PngDecode", 3.0);
// Against zlib's fastest level on the same pixels, measured in the same run.
PB_RATIO(hck_decode_vs_zlib_inflate, "BM_HckDecode", "BM_ZlibInflatePixels", 3.0);
// The last argument is the highest allowed quotient of the times: if deflate took 400 ms, the HCK
// encoding could take up to 1200 ms.
PB_RATIO(hck_encode_vs_zlib_deflate, "BM_HckEncode", "BM_ZlibDeflatePixels", 3.0);
