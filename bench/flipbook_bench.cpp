// The page-flip book: the export of a cover and 40 spreads with photos (every page rendered at
// 60 dpi, halves written as JPEG files) against the engine's own rendering of the same pages plus
// libjpeg-turbo's encoding of the same halves in memory; and the editor's first preview, which
// renders only the pages near the current one, against that whole export.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <filesystem>
#include <memory>
#include <random>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/double_tapa.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/flipbook/flip_book_export.h"
#include "editor/flipbook/flip_page_images.h"
#include "editor/flipbook/flip_preview.h"
#include "foundation/images/image_files.h"
#include "packages/package.h"
#include "ratio.h"
#include "support/temp_dir.h"
#include "work_base_scope.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSpreads = 40;
constexpr int kPhotosPerPage = 2;
constexpr int kJpegQuality = 90;

// A grainy photo, so that the codec has real coefficients to work on.
platform::TBitmap32 Photo(int width, int height, uint32_t seed) {
  platform::TBitmap32 photo(width, height);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> grain(-24, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int r = std::clamp(x * 255 / width + grain(random), 0, 255);
      const int g = std::clamp(y * 255 / height + grain(random), 0, 255);
      photo.SetPixel(x, y, platform::Color32(uint8_t(r), uint8_t(g), 128));
    }
  return photo;
}

// A cover and 40 spreads of 600 x 300 mm, each page with two photo frames on a coloured
// background, in a working folder of its own.
class TFlipAlbum {
 public:
  TFlipAlbum() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(FDir / "work");
    FDocument.SetDefaultPageWidth(600);
    FDocument.SetDefaultPageHeight(300);
    FDocument.OpenWorkDir(FDir / "album");
    fs::create_directories(FDocument.GetImaSrcDir());
    album::TBitmapShape::SetDesignMode(false);
    const fs::path photo = FDocument.GetImaSrcDir() / "photo.jpg";
    foundation::SaveBitmap32ToFile(Photo(1200, 800, 7), photo, ".JPG");
    for (int i = 0; i <= kSpreads; ++i) AddPage(i, photo);
    // The frames load their photo at their first paint: both sides start with them loaded.
    platform::TBitmap32 image;
    for (int i = 0; i <= kSpreads; ++i)
      FDocument.RenderPageShape(*FDocument.GetPage(i), image, false,
                                editor::TFlipPageImages::kRenderDpi);
  }
  ~TFlipAlbum() { album::TBitmapShape::SetDesignMode(true); }

  album::TDocument& Document() { return FDocument; }
  fs::path Folder() const { return FDir / "book"; }

 private:
  void AddPage(int index, const fs::path& photo) {
    std::unique_ptr<album::TPage> page;
    if (index == 0)
      page = std::make_unique<album::TDoubleTapa>();
    else
      page = std::make_unique<album::TDoublePage>();
    album::TPage& added = *FDocument.GetPage(FDocument.AddPage(std::move(page)));
    added.SetBackgroundEffect(0, platform::Color32(uint8_t(index * 6), 90, 160), nullptr);
    added.SetBackgroundEffect(1, platform::Color32(200, uint8_t(index * 6), 60), nullptr);
    for (int k = 0; k < kPhotosPerPage; ++k) {
      auto frame = std::make_unique<album::TBitmapShape>();
      album::TBitmapShape& shape = *frame;
      added.AddShape(std::move(frame));
      shape.SetDocBounds(40.0f + 300 * k, 40, 220, 150);
      shape.SetFileName(photo.string());
    }
  }

  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  testsupport::TempDir FDir;
  album::TDocument FDocument;
};

void BM_FlipBookExport(benchmark::State& state) {
  TFlipAlbum album;
  const editor::TFlipBookOptions options{800, 400, true, 1, 2, false};
  for (auto _ : state)
    if (!editor::ExportFlipBook(album.Document(), album.Folder(), options, nullptr, nullptr))
      state.SkipWithError("no book");
}
BENCHMARK(BM_FlipBookExport)->MinTime(0.5)->Unit(benchmark::kMillisecond);

// The same pages rendered by the album, each half encoded by libjpeg-turbo at the same quality
// straight from the page's pixels.
void BM_RenderAndTurboEncode(benchmark::State& state) {
  TFlipAlbum album;
  album::TDocument& document = album.Document();
  tjhandle encoder = tjInitCompress();
  platform::TBitmap32 image;
  for (auto _ : state) {
    for (int i = 0; i < document.GetPageCount(); ++i) {
      document.RenderPageShape(*document.GetPage(i), image, false,
                               editor::TFlipPageImages::kRenderDpi);
      const int half = image.Width() / 2;
      for (int side = 0; side < 2; ++side) {
        const auto* pixels =
            reinterpret_cast<const unsigned char*>(image.ScanLine(0) + side * half);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        if (tjCompress2(encoder, pixels, half, image.Width() * 4, image.Height(), TJPF_BGRX, &out,
                        &size, TJSAMP_420, kJpegQuality, 0))
          state.SkipWithError("turbojpeg failed");
        benchmark::DoNotOptimize(out);
        tjFree(out);
      }
    }
  }
  tjDestroy(encoder);
}
BENCHMARK(BM_RenderAndTurboEncode)->MinTime(0.5)->Unit(benchmark::kMillisecond);

// What the preview window waits for before the book shows: the book around page 20 and the two
// pages of its first spread read back.
void BM_FlipFirstPreview(benchmark::State& state) {
  TFlipAlbum album;
  editor::TFlipPreview preview;
  platform::TBitmap32 page;
  for (auto _ : state) {
    if (!preview.ShowBook(album.Document(), kSpreads / 2, false)) state.SkipWithError("no book");
    for (int k : {kSpreads - 2, kSpreads - 1})
      foundation::LoadFileToBitmap32(
          preview.PreviewFolder() / ("BODY_" + std::to_string(k) + ".jpg"), page, false);
  }
  preview.RestoreDocument();
}
BENCHMARK(BM_FlipFirstPreview)->MinTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

// Waits on the disk's syncs are not the export's own work: CPU time is compared. The export also
// creates and syncs the book's 2 x 41 + 1 files, which the reference does not write at all; on
// a loaded machine their syncs cost the most, hence the goal. Two seconds each steady the
// measures.
PB_CPU_RATIO(flip_book_export_vs_render_and_turbo_encode, "BM_FlipBookExport/min_time:0.500",
             "BM_RenderAndTurboEncode/min_time:0.500", 2.5);
PB_CPU_RATIO(flip_first_preview_vs_whole_export, "BM_FlipFirstPreview/min_time:0.500",
             "BM_FlipBookExport/min_time:0.500", 0.5);
