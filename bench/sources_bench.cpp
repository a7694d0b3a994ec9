#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench_pictures.h"
#include "platform/bitmap32.h"
#include "ratio.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/thumbs/thumbnail_decoder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::TBitmap32;

constexpr int k12MPWidth = 4000;
constexpr int k12MPHeight = 3000;
constexpr int kViewers = 10000;
constexpr int kDatedPhotos = 5000;

const testsupport::TempDir& Folder() {
  static const testsupport::TempDir folder;
  return folder;
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::vector<uint8_t> bytes(fs::file_size(file));
  std::ifstream(file, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

const fs::path& Photo12MP() {
  static const fs::path file = [] {
    const fs::path path = Folder() / "photo12mp.jpg";
    WriteBytes(path, bench::GrainJpeg(k12MPWidth, k12MPHeight));
    return path;
  }();
  return file;
}

// A cell's thumbnail of a 12 MP photo: DCT-scaled decode, reduction to 200 x 150 on white.
void BM_Thumbnail12MP(benchmark::State& state) {
  const fs::path& file = Photo12MP();
  for (auto _ : state)
    benchmark::DoNotOptimize(sources::TThumbnailDecoder::Decode(file, false, 0).Picture);
}

// The reference: the file read and libjpeg-turbo's own 1/8 decode.
void BM_Turbo12MPEighth(benchmark::State& state) {
  const fs::path& file = Photo12MP();
  const tjscalingfactor eighth{1, 8};
  tjhandle turbo = tjInitDecompress();
  for (auto _ : state) {
    const std::vector<uint8_t> jpeg = ReadBytes(file);
    TBitmap32 decoded(TJSCALED(k12MPWidth, eighth), TJSCALED(k12MPHeight, eighth));
    if (tjDecompress2(turbo, jpeg.data(), jpeg.size(),
                      reinterpret_cast<unsigned char*>(decoded.Bits()), decoded.Width(), 0,
                      decoded.Height(), TJPF_BGRA, 0))
      state.SkipWithError("tjDecompress2 failed");
    benchmark::DoNotOptimize(decoded.Bits());
  }
  tjDestroy(turbo);
}

// Names of files that need not exist: creating a viewer reads nothing.
const std::vector<std::string>& ViewerFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> names;
    for (int i = 0; i < kViewers; ++i)
      names.push_back((Folder() / "many" / (std::to_string(i) + ".jpg")).string());
    return names;
  }();
  return files;
}

// 10,000 hidden viewers as a folder load makes them (the goal: well under a second).
void BM_CreateHiddenViewers(benchmark::State& state) {
  const sources::TThumbnailBox box;
  for (auto _ : state) {
    sources::TViewerList viewers;
    for (const std::string& file : ViewerFiles()) {
      auto viewer = std::make_unique<sources::TThumbnailViewer>(sources::TViewerOptions{});
      viewer->SetScrollBox(&box);
      viewer->SetIndex(static_cast<int>(viewers.size()));
      viewer->AssignFile(file);
      viewers.push_back(std::move(viewer));
    }
    benchmark::DoNotOptimize(viewers.data());
  }
}

// The reference: one stat of each name, which the folder scan does for each file anyway.
void BM_Stat10000Names(benchmark::State& state) {
  for (auto _ : state) {
    struct stat status {};
    for (const std::string& file : ViewerFiles())
      benchmark::DoNotOptimize(stat(file.c_str(), &status));
  }
}

// The sort's re-layout of 10,000 cells after a zoom (the goal: under 50 ms).
void BM_Relayout10000(benchmark::State& state) {
  sources::TFrameEntradaSingle frame;
  for (const std::string& file : ViewerFiles()) {
    auto viewer = std::make_unique<sources::TThumbnailViewer>(sources::TViewerOptions{});
    viewer->AssignFile(file);
    frame.AddViewer(std::move(viewer));
  }
  int zoom = 1;
  for (auto _ : state) {
    zoom = zoom == 1 ? 2 : 1;
    frame.SetZoom(zoom);  // the last sort kind is the name sort: it sorts and lays out again
    benchmark::DoNotOptimize(frame.GetViewers().back()->Top());
  }
}

// The reference: the name sort alone, on the same 10,000 names.
void BM_NameSort10000(benchmark::State& state) {
  std::vector<std::string> names;
  for (const std::string& file : ViewerFiles()) {
    std::string upper = file;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    names.push_back(upper);
  }
  for (auto _ : state) {
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}

// 5,000 small photos whose EXIF dates the exiv2 tool sets.
const fs::path& DatedPhotos() {
  static const fs::path folder = [] {
    const fs::path path = Folder() / "dated";
    fs::create_directories(path);
    const std::vector<uint8_t> jpeg = bench::GrainJpeg(64, 48);
    for (int i = 0; i < kDatedPhotos; ++i) WriteBytes(path / (std::to_string(i) + ".jpg"), jpeg);
    const std::string command = "cd '" + path.string() +
                                "' && exiv2 -q -M'set Exif.Photo.DateTimeOriginal Ascii "
                                "2019:05:01 10:00:00' *.jpg";
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("exiv2 could not set the dates");
    return path;
  }();
  return folder;
}

// A date sort of the 5,000 photos, every date read anew.
void BM_DateSort5000(benchmark::State& state) {
  std::vector<std::string> files;
  for (int i = 0; i < kDatedPhotos; ++i)
    files.push_back((DatedPhotos() / (std::to_string(i) + ".jpg")).string());
  for (auto _ : state) {
    sources::TFrameEntradaSingle frame;
    frame.LoadPhotoFiles(files);
    frame.SortThumbnails(1);
    benchmark::DoNotOptimize(frame.GetViewers().front()->PhotoDate());
  }
}

// The reference: the exiv2 tool reading the same dates.
void BM_Exiv2ToolDates5000(benchmark::State& state) {
  const std::string command = "cd '" + DatedPhotos().string() +
                              "' && exiv2 -q -g Exif.Photo.DateTimeOriginal -Pv *.jpg > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("exiv2 failed");
}

BENCHMARK(BM_Thumbnail12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turbo12MPEighth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateHiddenViewers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stat10000Names)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relayout10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSort10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateSort5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Exiv2ToolDates5000)->Unit(benchmark::kMillisecond)->Iterations(1);

PB_RATIO(thumbnail_12mp_vs_turbo_eighth, "BM_Thumbnail12MP", "BM_Turbo12MPEighth", 1.5);
PB_RATIO(hidden_viewers_vs_stat, "BM_CreateHiddenViewers", "BM_Stat10000Names", 2.0);
PB_RATIO(relayout_vs_name_sort, "BM_Relayout10000", "BM_NameSort10000", 5.0);
PB_RATIO(date_sort_vs_exiv2_tool, "BM_DateSort5000/iterations:1",
         "BM_Exiv2ToolDates5000/iterations:1", 1.5);

}  // namespace
