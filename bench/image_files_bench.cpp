/*
 * Times making a thumbnail from a 24-megapixel JPEG held in memory, against libjpeg-turbo decoding
 * the same bytes at one eighth and the engine's box filter reducing the result. The disk plays no
 * part on either side.
 */
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdint>
#include <vector>

#include "bench_pictures.h"
#include "engine/pixels/bitmap_utils.h"
#include "foundation/images/image_files.h"
#include "platform/memory_stream.h"
#include "ratio.h"

namespace {

using platform::TBitmap32;

using bench::Jpeg24MP;
constexpr int kWidth = bench::kJpegWidth;
constexpr int kHeight = bench::kJpegHeight;

void BM_FileThumbnail(benchmark::State& state) {
  platform::TMemoryStream stream(Jpeg24MP());
  for (auto _ : state) {
    // The stream is shared by all passes, and the previous one has moved its position, so it is
    // rewound first.
    stream.SetPosition(0);
    foundation::TPictureSize size;
    benchmark::DoNotOptimize(foundation::LoadThumbnail32(stream, foundation::kThumbnailSide, size));
  }
}

// The reference: libjpeg-turbo's own 1/8 decode of the file and a box reduction to 250 x 167.
void BM_TurboEighthAndResample(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = Jpeg24MP();
  const tjscalingfactor eighth{1, 8};
  tjhandle turbo = tjInitDecompress();
  for (auto _ : state) {
    // TJSCALED rounds up, and tjDecompress2 picks its scale from the width and height passed to
    // it, so these sizes are what select the 1/8 decode. The pitch of 0 means rows packed without
    // gaps.
    TBitmap32 decoded(TJSCALED(kWidth, eighth), TJSCALED(kHeight, eighth));
    if (tjDecompress2(turbo, jpeg.data(), jpeg.size(),
                      reinterpret_cast<unsigned char*>(decoded.Bits()), decoded.Width(), 0,
                      decoded.Height(), TJPF_BGRA, 0))
      state.SkipWithError("tjDecompress2 failed");
    TBitmap32 thumbnail(250, 167);
    engine::BoxDownsample32(thumbnail, thumbnail.BoundsRect(), decoded, decoded.BoundsRect());
    benchmark::DoNotOptimize(thumbnail.Bits());
  }
  tjDestroy(turbo);
}

BENCHMARK(BM_FileThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboEighthAndResample)->Unit(benchmark::kMillisecond);

PB_RATIO(thumbnail_vs_turbo_eighth, "BM_FileThumbnail", "BM_TurboEighthAndResample", 1.5);

}  // namespace
