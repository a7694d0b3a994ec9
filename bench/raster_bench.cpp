#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/raster/bmp_codec.h"
#include "engine/raster/dtp_jpg_format.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "platform/memory_stream.h"
#include "ratio.h"

namespace {

using platform::TBitmap32;
using platform::TMemoryStream;

// A photo-like 24 MP picture: smooth shading with grain, so the codec has real work.
TBitmap32 PhotoLike(int width, int height) {
  TBitmap32 bitmap(width, height);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> grain(-12, 12);
  for (int y = 0; y < height; ++y) {
    platform::TColor32* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const int base = (x * 255 / width + y * 255 / height) / 2;
      const auto c = [&](int v) {
        return static_cast<uint8_t>(std::clamp(v + grain(random), 0, 255));
      };
      row[x] = platform::Color32(c(base), c(255 - base), c((x / 40 + y / 40) % 2 ? 200 : 60));
    }
  }
  return bitmap;
}

struct TTurbo {
  explicit TTurbo(tjhandle h) : Handle(h) {}
  ~TTurbo() { tjDestroy(Handle); }
  tjhandle Handle;
};

// The 6000 x 4000 JPEG, made once by libjpeg-turbo's own compressor.
const std::vector<uint8_t>& Photo24MP() {
  static const std::vector<uint8_t> jpeg = [] {
    const TBitmap32 source = PhotoLike(6000, 4000);
    TTurbo turbo(tjInitCompress());
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(turbo.Handle, reinterpret_cast<const unsigned char*>(source.Bits()), 6000, 0,
                    4000, TJPF_BGRA, &out, &size, TJSAMP_420, 90, 0))
      throw std::runtime_error("tjCompress2 failed");
    std::vector<uint8_t> bytes(out, out + size);
    tjFree(out);
    return bytes;
  }();
  return jpeg;
}

// The engine's JPEG format: 6000 x 4000 decodes at one quarter by its scale rule.
void BM_JpegDecodeQuarter(benchmark::State& state) {
  TMemoryStream stream(Photo24MP());
  engine::TdtpJpgFormat format;
  TBitmap32 bitmap;
  for (auto _ : state) {
    stream.SetPosition(0);
    format.LoadFromStream(stream, bitmap, 0, {4000, 4000});
  }
  if (bitmap.Width() != 1500) state.SkipWithError("not decoded at one quarter");
}

// A new photo: both sides decode into a target made in the iteration.
void BM_JpegDecodeFull(benchmark::State& state) {
  TMemoryStream stream(Photo24MP());
  engine::TJpegImageSize size;
  for (auto _ : state) {
    TBitmap32 bitmap;
    stream.SetPosition(0);
    engine::LoadJpegStreamToBitmap32(stream, bitmap, size, 1);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

// The next photo of the same size: both sides decode into the target of the last one.
void BM_JpegDecodeFullReused(benchmark::State& state) {
  TMemoryStream stream(Photo24MP());
  TBitmap32 bitmap;
  engine::TJpegImageSize size;
  for (auto _ : state) {
    stream.SetPosition(0);
    engine::LoadJpegStreamToBitmap32(stream, bitmap, size, 1);
  }
}

// The reference: libjpeg-turbo's own decode of the same file into the B, G, R, A pixels of a
// bitmap, made in the iteration (sized without clearing) or kept for all.
void TurboDecode(benchmark::State& state, int denominator, bool newTarget) {
  const std::vector<uint8_t>& jpeg = Photo24MP();
  const tjscalingfactor factor{1, denominator};
  const int width = TJSCALED(6000, factor);
  const int height = TJSCALED(4000, factor);
  TBitmap32 kept;
  TTurbo turbo(tjInitDecompress());
  for (auto _ : state) {
    TBitmap32 made;
    TBitmap32& bitmap = newTarget ? made : kept;
    bitmap.SetSizeForOverwrite(width, height);
    if (tjDecompress2(turbo.Handle, jpeg.data(), jpeg.size(),
                      reinterpret_cast<unsigned char*>(bitmap.Bits()), width, 0, height, TJPF_BGRA,
                      0))
      state.SkipWithError("tjDecompress2 failed");
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

void BM_TurboDecodeQuarter(benchmark::State& state) { TurboDecode(state, 4, false); }
void BM_TurboDecodeFull(benchmark::State& state) { TurboDecode(state, 1, true); }
void BM_TurboDecodeFullReused(benchmark::State& state) { TurboDecode(state, 1, false); }

const TBitmap32& Bitmap12MP() {
  static const TBitmap32 bitmap = PhotoLike(4000, 3000);
  return bitmap;
}

// The program's usual write: a new stream for each picture, which the writer sizes once.
void BM_BmpWriteNew(benchmark::State& state) {
  const TBitmap32& bitmap = Bitmap12MP();
  int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    engine::SaveBmpToStream(stream, bitmap, 32);
    bytes = stream.Size();
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// A repeated write over the previous picture, which the stream holds already as the read's does:
// every iteration does the same work, where a stream that starts empty made the first one (the
// only one of a short run) pay for its growth.
void BM_BmpWrite(benchmark::State& state) {
  const TBitmap32& bitmap = Bitmap12MP();
  TMemoryStream stream;
  engine::SaveBmpToStream(stream, bitmap, 32);
  for (auto _ : state) {
    stream.SetPosition(0);
    engine::SaveBmpToStream(stream, bitmap, 32);
  }
  state.SetBytesProcessed(state.iterations() * stream.Size());
}

void BM_BmpRead(benchmark::State& state) {
  TMemoryStream stream;
  engine::SaveBmpToStream(stream, Bitmap12MP(), 32);
  TBitmap32 bitmap;
  for (auto _ : state) {
    stream.SetPosition(0);
    engine::LoadBmpFromStream(stream, bitmap);
  }
  state.SetBytesProcessed(state.iterations() * stream.Size());
}

// The reference: memcpy of the same pixel bytes.
void BM_BmpMemcpy(benchmark::State& state) {
  const TBitmap32& source = Bitmap12MP();
  const size_t bytes = size_t(source.Width()) * source.Height() * 4;
  std::vector<uint8_t> target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.Bits(), bytes);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// A 5120 x 2880 wallpaper: shading with faint grain over a repeating tile, the kind of picture
// where zlib's level 9 took about a minute.
const TBitmap32& Wallpaper() {
  static const TBitmap32 bitmap = [] {
    TBitmap32 picture(5120, 2880);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(0, 7);
    for (int y = 0; y < picture.Height(); ++y) {
      platform::TColor32* row = picture.ScanLine(y);
      for (int x = 0; x < picture.Width(); ++x) {
        const int base = (x * 255 / picture.Width() + y * 255 / picture.Height()) / 2;
        row[x] =
            platform::Color32(static_cast<uint8_t>(std::min(255, base + grain(random))),
                              static_cast<uint8_t>(255 - base), (x / 40 + y / 40) % 2 ? 200 : 60);
      }
    }
    return picture;
  }();
  return bitmap;
}

void PngWrite(benchmark::State& state, int level) {
  TMemoryStream stream;
  for (auto _ : state) {
    stream.Clear();
    engine::SaveBitmap32ToPngStream(Wallpaper(), stream, true, level);
  }
  state.counters["bytes"] = static_cast<double>(stream.Size());
}

void BM_PngWriteFast(benchmark::State& state) { PngWrite(state, engine::kFastPngLevel); }

void BM_PngWriteFormat(benchmark::State& state) {
  TMemoryStream stream;
  for (auto _ : state) {
    stream.Clear();
    engine::TdtpPngFormat().SaveToStream(stream, Wallpaper());
  }
  state.counters["bytes"] = static_cast<double>(stream.Size());
}

void AppendBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The reference: libpng's own writer at its default level on the same pixels.
void BM_LibpngDefaultWrite(benchmark::State& state) {
  const TBitmap32& bitmap = Wallpaper();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, bitmap.Width(), bitmap.Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < bitmap.Height(); ++y)
      png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.ScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

BENCHMARK(BM_JpegDecodeQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboDecodeQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecodeFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboDecodeFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecodeFullReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboDecodeFullReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpWriteNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK(BM_PngWriteFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngWriteFormat)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibpngDefaultWrite)->Unit(benchmark::kMillisecond);

PB_RATIO(jpeg_quarter_vs_turbo, "BM_JpegDecodeQuarter", "BM_TurboDecodeQuarter", 1.1);
PB_RATIO(jpeg_full_vs_turbo, "BM_JpegDecodeFull", "BM_TurboDecodeFull", 1.1);
PB_RATIO(jpeg_full_reused_vs_turbo, "BM_JpegDecodeFullReused", "BM_TurboDecodeFullReused", 1.1);
// A new bitmap costs its page faults, and no clearing on top.
PB_RATIO(jpeg_new_vs_reused_bitmap, "BM_JpegDecodeFull", "BM_JpegDecodeFullReused", 1.2);
PB_RATIO(png_fast_vs_libpng_default, "BM_PngWriteFast", "BM_LibpngDefaultWrite", 0.6);
// The format's level 9 with zlib's match search bounded (png_writer.cpp); unbounded it took
// some ten times libpng's default on this picture.
PB_RATIO(png_format_vs_libpng_default, "BM_PngWriteFormat/iterations:1", "BM_LibpngDefaultWrite",
         3.0);
PB_RATIO(bmp_write_vs_memcpy, "BM_BmpWrite", "BM_BmpMemcpy", 2.5);
// Against the same copy into memory already touched: the new stream's page faults count too.
PB_RATIO(bmp_new_write_vs_memcpy, "BM_BmpWriteNew", "BM_BmpMemcpy", 2.5);
PB_RATIO(bmp_read_vs_memcpy, "BM_BmpRead", "BM_BmpMemcpy", 2.0);
