#include <benchmark/benchmark.h>

#include <cstring>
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
constexpr int64_t kPlaneBytes = int64_t{4} * kWidth * kHeight;

// Like a photo: smooth shading with a little sensor noise, opaque.
const TBitmap32& Photo() {
  static const TBitmap32 photo = [] {
    TBitmap32 bitmap(kWidth, kHeight);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
      platform::TColor32* line = bitmap.ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        const int noise = static_cast<int>(random() % 5);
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
  state.SetBytesProcessed(state.iterations() * kPlaneBytes);
}

void BM_HckEncode(benchmark::State& state) {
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

// The floor: copying the pixels once.
void BM_HckMemcpy(benchmark::State& state) {
  Photo();
  std::vector<uint8_t> copy(static_cast<size_t>(kPlaneBytes));
  for (auto _ : state) {
    std::memcpy(copy.data(), Photo().Bits(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
  Processed(state);
}

BENCHMARK(BM_HckEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HckDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncodeLevel6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HckMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

// HCK encodes faster than PNG at level 6 and decodes within a small factor of libpng.
PB_RATIO(hck_encode_vs_png6, "BM_HckEncode", "BM_PngEncodeLevel6", 1.0);
PB_RATIO(hck_decode_vs_png, "BM_HckDecode", "BM_PngDecode", 3.0);
// 48 MB of planes: at least 150 MB/s decode and 60 MB/s encode (bytes_per_second), that is
// these ratios against a memcpy of about 10 GB/s.
PB_RATIO(hck_decode_vs_memcpy, "BM_HckDecode", "BM_HckMemcpy", 60.0);
PB_RATIO(hck_encode_vs_memcpy, "BM_HckEncode", "BM_HckMemcpy", 150.0);
