// The pixel kit's hot paths against references of the same run:
//   blend and merge of a 4096 x 4096 bitmap: within 4x memcpy of the same bytes;
//   BoxDownsample32 of 4096 x 4096 to 1024 x 1024: within 2x memcpy of the source;
//   Convolve3x3 of 4000 x 3000: within 8 memcpy of the picture (about 40 ms);
//   anti-aliased fill of 100,000 outline points: within 2x FreeType's rasterizer on them (as four
//   outlines, since a FreeType outline holds at most 32767 points);
//   Lanczos stretch of 6000 x 4000 to 1500 x 1000: no slower than a plain separable filter of the
//   same kernel and taps (float weights computed once, two passes).

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/convolution.h"
#include "platform/polygon_filler.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"
#include "ratio.h"

namespace {

using platform::TBitmap32;

// The seed is fixed, so each run times the same pixels, and two calls with the same size and flag
// return equal pictures. The size product is an int; the largest used here, 6000 x 4000, is 24
// million and fits.
TBitmap32 Noise(int w, int h, bool translucent) {
  TBitmap32 bmp(w, h);
  std::mt19937 rng(11);
  for (int i = 0; i < w * h; ++i) {
    platform::TColor32 c = static_cast<platform::TColor32>(rng());
    // Forcing alpha to 255 happens after the draw from the generator, so the opaque picture has
    // the same colours as the translucent one of that size.
    if (!translucent) c |= 0xFF000000u;
    bmp.Bits()[i] = c;
  }
  return bmp;
}

// Both bitmaps are built before the loop, so only the copying is timed. With times = 8 one
// iteration moves 8 x 48 MB, which lets the convolution be held to a plain limit of 1.0.
void Memcpy(benchmark::State& state, int w, int h, int times) {
  const TBitmap32 src = Noise(w, h, false);
  TBitmap32 dst(w, h);
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  for (auto _ : state) {
    for (int i = 0; i < times; ++i) std::memcpy(dst.Bits(), src.Bits(), bytes);
    benchmark::DoNotOptimize(dst.Bits());
    // Forces the copied bytes to count as read, so the compiler can't drop the copies as dead
    // stores.
    benchmark::ClobberMemory();
  }
}

void BM_Memcpy4096(benchmark::State& state) { Memcpy(state, 4096, 4096, 1); }
void BM_Memcpy4000x3000x8(benchmark::State& state) { Memcpy(state, 4000, 3000, 8); }

// Shared by blend and merge. The target is not restored between iterations, as a 64 MB copy inside
// the loop would be timed too; each draw therefore lands on the result of the one before.
void Combine(benchmark::State& state, platform::TCombineMode mode) {
  TBitmap32 src = Noise(4096, 4096, true);
  src.SetDrawMode(platform::dmBlend);
  src.SetCombineMode(mode);
  // Merge gets a translucent background, blend an opaque one.
  const TBitmap32 background = Noise(4096, 4096, mode == platform::cmMerge);
  TBitmap32 dst = background;
  for (auto _ : state) {
    dst.Draw(0, 0, src);
    benchmark::DoNotOptimize(dst.Bits());
  }
}

void BM_Blend4096(benchmark::State& state) { Combine(state, platform::cmBlend); }
void BM_Merge4096(benchmark::State& state) { Combine(state, platform::cmMerge); }

void BM_BoxDownsample4096(benchmark::State& state) {
  const TBitmap32 src = Noise(4096, 4096, true);
  TBitmap32 dst(1024, 1024);
  for (auto _ : state) {
    // 4096 / 1024 = 4, so each target pixel stands for a block of 4 x 4 source pixels.
    engine::BoxDownsample32(dst, dst.BoundsRect(), src, src.BoundsRect());
    benchmark::DoNotOptimize(dst.Bits());
  }
}

void BM_Convolve3x3_4000x3000(benchmark::State& state) {
  TBitmap32 bmp = Noise(4000, 3000, false);
  // The weights sum to 5 - 4 = 1, so an even area keeps its value. The bitmap is worked on in
  // place, and later iterations start from an already sharpened picture.
  const engine::TKernel3x3 sharpen{0, -1, 0, -1, 5, -1, 0, -1, 0};
  for (auto _ : state) {
    engine::Convolve3x3(sharpen, 1, bmp);
    benchmark::DoNotOptimize(bmp.Bits());
  }
}

// Four wavy closed outlines of 25,000 points each, one in each quarter of a 1000 x 1000 picture.
platform::TArrayOfArrayOfFloatPoint WavyOutlines() {
  platform::TArrayOfArrayOfFloatPoint all;
  constexpr int kPoints = 25000;
  for (int q = 0; q < 4; ++q) {
    // q counts the quarters row by row: q = 3 gives the centre (750, 750).
    const double cx = 250 + 500 * (q % 2), cy = 250 + 500 * (q / 2);
    platform::TArrayOfFloatPoint& pts = all.emplace_back();
    for (int i = 0; i < kPoints; ++i) {
      const double a = 2 * std::numbers::pi * i / kPoints;
      // The radius swings between 160 and 240 in 37 waves, so around a centre at 250 the outline
      // stays within 10 to 490 and never reaches its neighbours. The last point is not a copy of
      // the first; the closing edge is implied.
      const double r = 200 + 40 * std::sin(a * 37);
      pts.push_back(
          {static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
    }
  }
  return all;
}

void BM_PolygonFill100k(benchmark::State& state) {
  const platform::TArrayOfArrayOfFloatPoint contours = WavyOutlines();
  TBitmap32 bmp(1000, 1000);
  for (auto _ : state) {
    platform::PolyPolygonFS(bmp, contours, platform::clBlack32, platform::pfWinding);
    benchmark::DoNotOptimize(bmp.Bits());
  }
}

void BM_FreeTypeFill100k(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  std::vector<FT_Outline> outlines;
  for (const platform::TArrayOfFloatPoint& pts : WavyOutlines()) {
    FT_Outline& outline = outlines.emplace_back();
    FT_Outline_New(library, static_cast<FT_UInt>(pts.size()), 1, &outline);
    for (size_t i = 0; i < pts.size(); ++i) {
      // FreeType outlines use 26.6 fixed point, 64 units to a pixel: 1.5 becomes 96.
      outline.points[i].x = std::lround(pts[i].X * 64);
      outline.points[i].y = std::lround(pts[i].Y * 64);
      outline.tags[i] = FT_CURVE_TAG_ON;
    }
    // A contour is given by the index of its last point, here 24999, which fits a short; all
    // 100,000 points in one outline would not.
    outline.contours[0] = static_cast<short>(pts.size() - 1);
    outline.flags = FT_OUTLINE_NONE;
  }
  std::vector<unsigned char> gray(1000 * 1000);
  FT_Bitmap target{};
  target.rows = 1000;
  target.width = 1000;
  target.pitch = 1000;
  target.buffer = gray.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  for (auto _ : state) {
    // All four outlines are drawn into the same grey map, so it is cleared once before them, and
    // this clear is part of the measured time.
    std::memset(gray.data(), 0, gray.size());
    for (FT_Outline& outline : outlines) FT_Outline_Get_Bitmap(library, &outline, &target);
    benchmark::DoNotOptimize(gray.data());
  }
  // The outlines were allocated through the library, so they must be released before it.
  for (FT_Outline& outline : outlines) FT_Outline_Done(library, &outline);
  FT_Done_FreeType(library);
}

void BM_LanczosStretch24MP(benchmark::State& state) {
  const TBitmap32 src = Noise(6000, 4000, false);
  TBitmap32 dst(1500, 1000);
  // The resampler is made once, outside the loop, and takes ownership of its kernel.
  const platform::TKernelResampler lanczos(std::make_unique<platform::TLanczosKernel>(),
                                           platform::kmTableLinear);
  for (auto _ : state) {
    platform::StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(),
                              lanczos, platform::dmOpaque);
    benchmark::DoNotOptimize(dst.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}

// The reference: the same Lanczos taps as a plain separable filter, rows first, float weights
// and clamped source indexes made once, each channel rounded and clamped to a byte at the end.
struct TSeparableTaps {
  int Count = 0;               // taps per output sample
  std::vector<int> Index;      // Count source indexes per output sample
  std::vector<float> Weights;  // Count weights per output sample, normalised

  // Meant for shrinking, where the kernel is widened by 1 / scale to cover the source pixels
  // merged into one. From 6000 to 1500 the scale is 0.25, so a kernel width of 3 gives a radius of
  // 12 and 25 taps.
  TSeparableTaps(int source, int target, const platform::TCustomKernel& kernel) {
    const float scale = static_cast<float>(target) / static_cast<float>(source);
    const float radius = kernel.GetWidth() / scale;
    Count = static_cast<int>(std::ceil(2 * radius)) + 1;
    for (int i = 0; i < target; ++i) {
      // Pixel centres lie at half positions: at scale 0.25 output 0 is centred on 0.5 / 0.25 - 0.5
      // = 1.5, the middle of source pixels 0 to 3.
      const float centre = (static_cast<float>(i) + 0.5f) / scale - 0.5f;
      const int first = static_cast<int>(std::floor(centre - radius)) + 1;
      float sum = 0;
      const size_t at = Weights.size();
      for (int k = 0; k < Count; ++k) {
        const float w = kernel.Filter((static_cast<float>(first + k) - centre) * scale);
        Weights.push_back(w);
        // Only the index is clamped; the weight keeps the true distance. Taps beyond the border
        // thus repeat the edge pixel, and each output has exactly Count entries, which FilterTaps
        // relies on to find them.
        Index.push_back(std::clamp(first + k, 0, source - 1));
        sum += w;
      }
      // Dividing by the sum makes the weights add up to 1, so an even colour comes out unchanged.
      for (int k = 0; k < Count; ++k) Weights[at + k] /= sum;
    }
  }
};

struct TFloatPixel {
  float C[4] = {0, 0, 0, 0};
};

// One output sample: the weighted sum of the pixels at base + index * stride.
TFloatPixel FilterTaps(const TSeparableTaps& taps, int i, const TFloatPixel* base, size_t stride) {
  TFloatPixel sum;
  const size_t at = static_cast<size_t>(i) * taps.Count;
  for (int k = 0; k < taps.Count; ++k) {
    const TFloatPixel& p = base[static_cast<size_t>(taps.Index[at + k]) * stride];
    const float w = taps.Weights[at + k];
    for (int c = 0; c < 4; ++c) sum.C[c] += w * p.C[c];
  }
  return sum;
}

void BM_SeparableLanczos24MP(benchmark::State& state) {
  const TBitmap32 src = Noise(6000, 4000, false);
  TBitmap32 dst(1500, 1000);
  const platform::TLanczosKernel kernel;
  const TSeparableTaps across(6000, 1500, kernel), down(4000, 1000, kernel);
  std::vector<TFloatPixel> source(size_t{6000} * 4000);
  // Holds the picture at its final width but full height. It stays in float, so values below 0 or
  // above 255 after the first pass reach the second uncut.
  std::vector<TFloatPixel> rows(size_t{1500} * 4000);
  for (auto _ : state) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(src.Bits());
    // Widening the bytes to floats is inside the loop, so it counts towards the reference's time.
    for (size_t i = 0; i < source.size(); ++i)
      for (int c = 0; c < 4; ++c) source[i].C[c] = bytes[4 * i + c];
    for (int y = 0; y < 4000; ++y)
      for (int x = 0; x < 1500; ++x)
        rows[size_t{1500} * y + x] = FilterTaps(across, x, &source[size_t{6000} * y], 1);
    auto* out = reinterpret_cast<uint8_t*>(dst.Bits());
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1500; ++x) {
        const TFloatPixel sample = FilterTaps(down, y, &rows[x], 1500);
        // Lanczos has negative weights, so a sum can overshoot: 260 must become 255, where a bare
        // cast to a byte would give 4.
        for (int c = 0; c < 4; ++c)
          out[(size_t{1500} * y + x) * 4 + c] =
              static_cast<uint8_t>(std::clamp(std::lround(sample.C[c]), 0l, 255l));
      }
    benchmark::DoNotOptimize(dst.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}

}  // namespace

BENCHMARK(BM_Memcpy4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blend4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxDownsample4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy4000x3000x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convolve3x3_4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeFill100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonFill100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanczosStretch24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeparableLanczos24MP)->Unit(benchmark::kMillisecond);

// The names must match the registered benchmarks exactly. These are registered without
// UseRealTime, so they have no suffix.
PB_RATIO(blend_vs_memcpy, "BM_Blend4096", "BM_Memcpy4096", 4.0);
PB_RATIO(merge_vs_memcpy, "BM_Merge4096", "BM_Memcpy4096", 4.0);
PB_RATIO(box_downsample_vs_memcpy, "BM_BoxDownsample4096", "BM_Memcpy4096", 2.0);
// The limit is 1.0 since the eight copies are already inside the reference.
PB_RATIO(convolve_vs_8_memcpy, "BM_Convolve3x3_4000x3000", "BM_Memcpy4000x3000x8", 1.0);
PB_RATIO(polygon_fill_vs_freetype, "BM_PolygonFill100k", "BM_FreeTypeFill100k", 2.0);
PB_RATIO(lanczos_vs_separable_filter, "BM_LanczosStretch24MP", "BM_SeparableLanczos24MP", 1.0);
