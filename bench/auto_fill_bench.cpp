// The automatic filling of a 100-page album with 400 photos already imported into its working
// folder, so that no file is copied, against laying the same 400 frames by hand: each photo
// looked up in the working folder with its header read, a frame added, given its cell and its
// photo, and each page's thumbnail rebuilt.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/double_tapa.h"
#include "album/filling/auto_fill_options.h"
#include "album/filling/pag.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/raster/png_helpers.h"
#include "packages/package.h"
#include "ratio.h"
#include "work_base_scope.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSpreads = 50;  // 100 editable logical pages
constexpr int kPhotosPerPage = 4;

// A cover and 50 spreads of 600 x 300 mm working in a folder of their own, one plan of four
// photos per logical page. Small frames on the cover, which the filling leaves alone, keep the
// photos' working copies in use, so that a filling that clears the pages deletes none.
class TFillBench {
 public:
  TFillBench() {
    std::string pattern = (fs::temp_directory_path() / "pbbench-fill-XXXXXX").string();
    FFolder = mkdtemp(pattern.data());
    album::InitAlbum();
    packages::TPackage::SetWorkDir(FFolder / "work");
    FDocument.SetDefaultPageWidth(600);
    FDocument.SetDefaultPageHeight(300);
    FDocument.AddPage(std::make_unique<album::TDoubleTapa>());
    for (int i = 0; i < kSpreads; ++i) FDocument.AddPage(std::make_unique<album::TDoublePage>());
    FDocument.OpenWorkDir(album::TDocument::DefaultWorkRoot() / "album");
    fs::create_directories(FDocument.GetImaSrcDir());
    fs::create_directories(FFolder / "photos");
    platform::TBitmap32 picture(120, 80);
    picture.Clear(platform::clRed32);
    album::TPage& cover = *FDocument.GetPage(0);
    for (int p = 0; p < 2 * kSpreads; ++p) {
      FPlans.push_back(std::make_unique<album::TPag>(p));
      for (int k = 0; k < kPhotosPerPage; ++k) {
        const fs::path file = FFolder / "photos" / ("p" + std::to_string(p * 4 + k) + ".png");
        engine::SaveBitmap32ToPngFile(picture, file, false, 1);
        auto keeper = std::make_unique<album::TBitmapShape>();
        album::TBitmapShape& kept = *keeper;
        cover.AddShape(std::move(keeper));
        kept.SetDocBounds(1, 1, 1, 1);
        FDocument.LoadPhotoIntoFrame(kept, file.string(), true, 0);
        auto record = std::make_unique<album::Timapag>();
        record->Width = 120;
        record->Height = 80;
        record->FileName = record->FileName2 = file.string();
        FFiles.push_back(file.string());
        FPlans.back()->AddImapag(std::move(record));
      }
    }
    FOptions.PageCount = FDocument.GetEditablePageCount();
    FOptions.NoConversion = true;
    for (const auto& plan : FPlans) FOptions.Plans.push_back(plan.get());
  }
  ~TFillBench() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  album::TDocument& Document() { return FDocument; }
  const album::TAutoFillOptions& Options() const { return FOptions; }
  const std::vector<std::string>& Files() const { return FFiles; }

 private:
  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  fs::path FFolder;
  album::TDocument FDocument;
  std::vector<std::unique_ptr<album::TPag>> FPlans;
  std::vector<std::string> FFiles;
  album::TAutoFillOptions FOptions;
};

TFillBench& Bench() {
  static TFillBench bench;
  return bench;
}

void BM_AutoFill100Pages400Photos(benchmark::State& state) {
  TFillBench& bench = Bench();
  for (auto _ : state) bench.Document().AutoFillPages(bench.Options());
}
BENCHMARK(BM_AutoFill100Pages400Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames on the same pages without the filling: header, frame, cell.
void BM_LayFrames100Pages400Photos(benchmark::State& state) {
  TFillBench& bench = Bench();
  album::TDocument& document = bench.Document();
  for (auto _ : state) {
    document.SetBulkUpdate(true);
    size_t photo = 0;
    for (int p = 1; p < document.GetPageCount(); ++p) {
      album::TPage& page = *document.GetPage(p);
      for (int i = page.GetShapeCount() - 1; i >= 0; --i)
        if (typeid(*page.GetShapes(i)) == typeid(album::TBitmapShape)) page.DeleteShape(i);
      for (int k = 0; k < 2 * kPhotosPerPage; ++k, ++photo) {
        const album::TDocument::TImportedImage image =
            document.ImportImageFile(bench.Files()[photo], false, true);
        auto frame = std::make_unique<album::TBitmapShape>();
        album::TBitmapShape& added = *frame;
        page.AddShape(std::move(frame));
        added.SetDocBounds(150.0f * static_cast<float>(k % 4), 150.0f * static_cast<float>(k / 4),
                           150, 150);
        added.SetFileName(image.WorkingPath);
      }
      page.UpdateThumbnail();
    }
    document.SetBulkUpdate(false);
  }
}
BENCHMARK(BM_LayFrames100Pages400Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

PB_RATIO(auto_fill_vs_laid_frames, "BM_AutoFill100Pages400Photos/real_time",
         "BM_LayFrames100Pages400Photos/real_time", 3.0);

}  // namespace
