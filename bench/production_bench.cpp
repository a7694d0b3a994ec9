#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "bench_process.h"
#include "persist/production/production_crop.h"
#include "persist/production/production_image.h"
#include "ratio.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A 6000 x 4000 photo in a frame of 20 x 30 cm at 300 dpi, turned a quarter: 2362 x 3543.
constexpr float kFrameWidth = 200;
constexpr float kFrameHeight = 300;
constexpr int kDpi = 300;
constexpr int kOutputWidth = 2362;
constexpr int kOutputHeight = 3543;

class TPhotoFolder {
 public:
  TPhotoFolder() {
    const std::vector<uint8_t>& jpeg = bench::Jpeg24MP();
    FILE* file = std::fopen(Source().c_str(), "wb");
    std::fwrite(jpeg.data(), 1, jpeg.size(), file);
    std::fclose(file);
  }
  fs::path Source() const { return FDir / "photo.jpg"; }
  fs::path Output() const { return FDir / "0.jpg"; }

 private:
  testsupport::TempDir FDir;
};

const TPhotoFolder& Folder() {
  static const TPhotoFolder folder;
  return folder;
}

persist::TProductionImageJob Job(bool lossless) {
  persist::TProductionImageJob job;
  job.Source = Folder().Source();
  job.ShapeWidth = lossless ? 400 : kFrameWidth;
  job.ShapeHeight = lossless ? 266.666f : kFrameHeight;
  job.PageDpi = kDpi;
  job.Shape.Zoom = 1.25f;
  job.Shape.InitX = 0.096f;
  job.Shape.InitY = 0.096f;
  job.Shape.Rotate = lossless ? 0 : 1;
  job.LosslessAllowed = lossless;
  return job;
}

void Render(benchmark::State& state, bool lossless) {
  const fs::path output = Folder().Output();
  const auto once = [&] {
    fs::remove(output);
    return persist::TProductionImage(Job(lossless)).Render([&] { return output; });
  };
  // One run first: the first large allocations of a process are slow to map, whatever fills them.
  persist::TProductionImage::TResult result = once();
  for (auto _ : state) result = once();
  if (result.Lossless != lossless) state.SkipWithError("took the other path");
}

// The whole production image of a 24 MP photo: read, decoded, turned, cut, Lanczos-resampled
// and encoded at quality 80.
void BM_ProductionImage24MP(benchmark::State& state) { Render(state, false); }

// The codec's own share of that work: the photo decoded and the result encoded by TurboJPEG.
void BM_TurboDecodeAndEncode(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = bench::Jpeg24MP();
  std::vector<unsigned char> pixels(size_t(bench::kJpegWidth) * bench::kJpegHeight * 4);
  tjhandle decoder = tjInitDecompress();
  tjhandle encoder = tjInitCompress();
  for (auto _ : state) {
    tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.data(), bench::kJpegWidth, 0,
                  bench::kJpegHeight, TJPF_BGRX, 0);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(encoder, pixels.data(), kOutputWidth, 0, kOutputHeight, TJPF_BGRX, &out, &size,
                TJSAMP_420, 80, 0);
    tjFree(out);
  }
  tjDestroy(decoder);
  tjDestroy(encoder);
}

// A frame that needs no pixel work, its crop on the photo's 16-pixel grid: the blocks are
// copied from file to file.
void BM_ProductionLosslessCrop(benchmark::State& state) { Render(state, true); }

// jpegtran's form of the crop the lossless job asks for.
std::string JpegtranCrop() {
  const persist::TProductionImageJob job = Job(true);
  const platform::TRect rect =
      persist::TProductionCrop(bench::kJpegWidth, bench::kJpegHeight, job.ShapeWidth,
                               job.ShapeHeight, job.PageDpi, job.Shape)
          .Rect();
  return std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) + "+" +
         std::to_string(rect.Left) + "+" + std::to_string(rect.Top);
}

// The same crop by libjpeg-turbo's command-line tool.
void BM_JpegtranCrop(benchmark::State& state) {
  const std::string source = Folder().Source().string();
  const std::string output = Folder().Output().string();
  const std::vector<std::string> args = {
      "/usr/bin/jpegtran", "-crop", JpegtranCrop(), "-copy", "none", "-outfile", output, source};
  for (auto _ : state) {
    if (!bench::RunProcess(args)) {
      state.SkipWithError("jpegtran failed (package libjpeg-turbo-progs)");
      break;
    }
  }
}

BENCHMARK(BM_ProductionImage24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurboDecodeAndEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductionLosslessCrop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegtranCrop)->Unit(benchmark::kMillisecond)->UseRealTime();

PB_RATIO(production_image_vs_codec, "BM_ProductionImage24MP/real_time",
         "BM_TurboDecodeAndEncode/real_time", 6.0);
PB_RATIO(lossless_crop_vs_jpegtran, "BM_ProductionLosslessCrop/real_time",
         "BM_JpegtranCrop/real_time", 1.0);

}  // namespace
