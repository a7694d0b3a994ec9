// A layout pass of the automatic composition, 100 photos on 40 pages (the distribution and the
// album's automatic filling with the 250-pixel preview copies), against decoding the same 100
// preview copies once each, which any layout pass has to do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/filling/auto_fill_options.h"
#include "bench_album.h"
#include "editor/composition/plan_pages.h"
#include "engine/raster/png_helpers.h"
#include "ratio.h"
#include "support/temp_dir.h"

namespace {

constexpr int kPhotos = 100;
constexpr int kPages = 40;

// The preview copies: 250 pixels on the long side, every third photo upright.
class PreviewFolder {
 public:
  PreviewFolder() {
    for (int i = 0; i < kPhotos; ++i) {
      const bool upright = i % 3 == 0;
      platform::TBitmap32 picture(upright ? 166 : 250, upright ? 250 : 166);
      picture.Clear(platform::clRed32);
      const std::string file = (dir_ / (std::to_string(i) + "B.png")).string();
      engine::SaveBitmap32ToPngFile(picture, file, false, engine::kFastPngLevel);
      auto photo = std::make_unique<editor::TChosenPhoto>();
      photo->Path = file;
      photo->Width = picture.Width();
      photo->Height = picture.Height();
      photos_.push_back(std::move(photo));
    }
  }

  editor::TChosenPhotos& Photos() { return photos_; }
  const testsupport::TempDir& Dir() const { return dir_; }

 private:
  testsupport::TempDir dir_;
  editor::TChosenPhotos photos_;
};

PreviewFolder& Previews() {
  static PreviewFolder folder;
  return folder;
}

// A cover, a spread without its first half, a full spread and one without its second half.
std::unique_ptr<album::TDocument> EmptyAlbum(const std::filesystem::path& workDir) {
  auto document = bench::CompositionAlbum(workDir);
  document->GetPage(1)->GetLogicPage(0).SetEditable(false);
  document->GetPage(3)->GetLogicPage(1).SetEditable(false);
  // What the wizard sets while it runs.
  document->SetRenderDpm(0.6f);
  document->SetScale(0.6f);
  document->SetThumbnailWidth(240);
  document->SetThumbnailHeight(180);
  return document;
}

void BM_CompositionLayoutPass(benchmark::State& state) {
  album::InitAlbum();
  PreviewFolder& previews = Previews();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<album::TDocument> document =
        EmptyAlbum(previews.Dir() / ("album" + std::to_string(run++)));
    state.ResumeTiming();
    const editor::TPagePlans plans = editor::PlanPages(previews.Photos(), kPages, true);
    album::TAutoFillOptions options;
    options.PageCount = kPages;
    for (const auto& plan : plans) options.Plans.push_back(plan.get());
    document->AutoFillPages(options);
    state.PauseTiming();
    if (document->GetEditablePageCount() != kPages) state.SkipWithError("wrong page count");
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CompositionLayoutPass)->Unit(benchmark::kMillisecond);

void BM_DecodePreviewCopies(benchmark::State& state) {
  PreviewFolder& previews = Previews();
  platform::TBitmap32 bitmap;
  for (auto _ : state) {
    for (const auto& photo : previews.Photos()) {
      engine::LoadPngFileToBitmap32(bitmap, photo->Path, false);
      benchmark::DoNotOptimize(bitmap);
    }
  }
}
BENCHMARK(BM_DecodePreviewCopies)->Unit(benchmark::kMillisecond);

}  // namespace

// Decoding the 100 copies takes about 20 ms here: a hundred times that is the two seconds a
// change of page count may take.
PB_RATIO(composition_layout_vs_preview_decodes, "BM_CompositionLayoutPass",
         "BM_DecodePreviewCopies", 100.0);
