/*
 * Times the export of one 32-photo album against libvips producing the same crops, and allows the
 * export 0.8 of the libvips time. Both benchmarks work in one temporary project folder, which
 * Album() builds on its first call, ahead of the timed loop. Frame() gives the file name, zoom and
 * offsets of a photo to the album definition and to the vips command alike, so a change there
 * reaches both sides.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "bench_pictures.h"
#include "bench_process.h"
#include "packages/package.h"
#include "persist/production/production_crop.h"
#include "persist/production/production_export.h"
#include "ratio.h"
#include "support/album_definition.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Thirty-two 24 MP photos, four to a page, each cut from its photo and sized for a frame of
// 150 x 100 mm at 300 dpi: 1772 x 1181 pixels of a crop of some 5000 x 3300.
constexpr int kPhotos = 32;
constexpr float kFrameWidth = 150;
constexpr float kFrameHeight = 100;
constexpr int kDpi = 300;
constexpr int kReferenceProcesses = 8;

// The offsets cycle with periods 5 and 3, so a pair repeats only after 15 photos; index 7 gives
// p7.jpg with 0.04 and 0.03.
testsupport::TDefinitionFrame Frame(int index) {
  testsupport::TDefinitionFrame frame("p" + std::to_string(index) + ".jpg", 1.2f,
                                      0.02f * (index % 5), 0.03f * (index % 3));
  frame.Width = kFrameWidth;
  frame.Height = kFrameHeight;
  return frame;
}

class TAlbumFolder {
 public:
  // Every photo holds the same JPEG bytes under its own name. The temporary streams close at the
  // end of their statements, so each file is complete before anything reads it.
  TAlbumFolder() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(FDir / "work");
    fs::create_directories(Project() / "IMA_SRC");
    std::vector<std::string> pages;
    std::vector<testsupport::TDefinitionFrame> frames;
    for (int i = 0; i < kPhotos; ++i) {
      std::ofstream(Photo(i), std::ios::binary)
          .write(reinterpret_cast<const char*>(bench::Jpeg24MP().data()),
                 static_cast<std::streamsize>(bench::Jpeg24MP().size()));
      frames.push_back(Frame(i));
      // A page is added only at its fourth frame: 32 photos make 8 pages with none left over. With
      // a kPhotos that is not a multiple of 4, the last frames would not reach the definition.
      if (frames.size() == 4) pages.push_back(testsupport::AlbumPage(frames, std::to_string(kDpi)));
      if (frames.size() == 4) frames.clear();
    }
    std::ofstream(Project() / "album.def") << testsupport::AlbumDefinition(pages);
  }
  fs::path Project() const { return FDir / "project"; }
  fs::path Photo(int index) const { return Project() / "IMA_SRC" / Frame(index).File; }
  fs::path Scratch(int index, const char* extension) const {
    return FDir / (std::to_string(index) + extension);
  }

 private:
  testsupport::TempDir FDir;
};

const TAlbumFolder& Album() {
  static const TAlbumFolder album;
  return album;
}

// The export as the order sends it: the album's definition and its print-ready images.
void BM_ProductionExport32Photos(benchmark::State& state) {
  const TAlbumFolder& album = Album();
  for (auto _ : state) {
    persist::TProductionExport production;
    if (!production
             .ExportForProduction(nullptr, {}, {".JPG"}, {}, {}, album.Project(), "", false, false)
             .Success)
      state.SkipWithError("the export failed");
  }
}

// libvips' form of one image: the same crop, Lanczos3 to the same size, quality 80.
std::string VipsCommand(const TAlbumFolder& album, int index) {
  const testsupport::TDefinitionFrame frame = Frame(index);
  persist::TshapeData shape;
  shape.Zoom = frame.Zoom;
  shape.InitX = frame.InitX;
  shape.InitY = frame.InitY;
  const persist::TProductionCrop geometry(bench::kJpegWidth, bench::kJpegHeight, kFrameWidth,
                                          kFrameHeight, kDpi, shape);
  const platform::TRect rect = geometry.Rect();
  const std::string cut = album.Scratch(index, ".v").string();
  // The && chain stops at the first failing step, whose status becomes the shell's. The single
  // quotes keep the shell from reading [Q=80] as a file pattern. Each axis has its own scale,
  // output over crop: 1772 / 5000 is 0.3544 across while 1181 / 3300 is 0.3579 down, so one shared
  // factor would miss the height.
  return "vips crop " + album.Photo(index).string() + " " + cut + " " + std::to_string(rect.Left) +
         " " + std::to_string(rect.Top) + " " + std::to_string(rect.Width()) + " " +
         std::to_string(rect.Height()) + " && vips resize " + cut + " '" +
         album.Scratch(index, ".jpg").string() + "[Q=80]' " +
         std::to_string(double(geometry.OutputWidth()) / rect.Width()) + " --vscale " +
         std::to_string(double(geometry.OutputHeight()) / rect.Height()) +
         " --kernel lanczos3 && rm " + cut;
}

// The same images by libvips, eight processes of one thread each at a time.
void BM_Vips32Photos8AtATime(benchmark::State& state) {
  const TAlbumFolder& album = Album();
  setenv("VIPS_CONCURRENCY", "1", 1);
  for (auto _ : state) {
    std::vector<pid_t> running;
    bool ok = true;
    for (int i = 0; i < kPhotos; ++i) {
      // With eight in the list, the oldest makes room for the next, not the first to finish.
      if (running.size() == kReferenceProcesses) {
        ok = bench::Succeeded(running.front()) && ok;
        running.erase(running.begin());
      }
      const pid_t child = bench::StartProcess({"/bin/sh", "-c", VipsCommand(album, i)});
      if (child < 0) ok = false;
      if (ok) running.push_back(child);
    }
    // Succeeded stands left of && so that it is called for each listed process even once ok is
    // false.
    for (pid_t child : running) ok = bench::Succeeded(child) && ok;
    if (!ok) {
      state.SkipWithError("vips failed (package libvips-tools)");
      break;
    }
  }
  unsetenv("VIPS_CONCURRENCY");
}

BENCHMARK(BM_ProductionExport32Photos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Vips32Photos8AtATime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// The names must carry the suffixes that Iterations(1) and UseRealTime() add to the reported name;
// a goal whose names match no samples is skipped without a message.
PB_RATIO(production_export_vs_vips8, "BM_ProductionExport32Photos/iterations:1/real_time",
         "BM_Vips32Photos8AtATime/iterations:1/real_time", 0.8);
