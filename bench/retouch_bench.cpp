// The retouch window's pan: one step of a zoomed 24 MP photo with ten corrected areas and an
// open selection (its correction follows the photo), which renders only what the page shows from
// the kept corrected copy's nearest halved level; against stretching the same visible part from
// the whole corrected copy, and against rendering from scratch (a fresh copy, every area
// corrected, the whole zoomed photo stretched, the page's part copied out).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/effects/effects_manager.h"
#include "album/effects/red_eye_correction.h"
#include "album/shapes/bitmap_shape.h"
#include "bench_pictures.h"
#include "editor/retouch/retouch_frame_model.h"
#include "packages/package.h"
#include "platform/resamplers.h"
#include "ratio.h"
#include "support/temp_dir.h"
#include "work_base_scope.h"

namespace {

// The page of the window's editor: its client area less the options and the bars.
constexpr int kPageWidth = 584, kPageHeight = 456;
constexpr int kZoomSteps = 8;

class TNoView : public editor::IRetouchFrameView {
 public:
  void RepaintView() override {}
  void ShowSelectionPanel(bool) override {}
  void ShowSelection(editor::TCropper*) override {}
  void ShowNotice(const std::string&) override {}
};

// A 24 MP photo frame on an album page, open in the retouch frame zoomed in, with a selection.
class TRetouchSession {
 public:
  TRetouchSession() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(FDir.path() / "work");
    FDocument.AddPage(std::make_unique<album::TPage>());
    FDocument.OpenWorkDir(FDir.path() / "album");
    std::filesystem::create_directories(FDocument.GetImaSrcDir());
    const std::filesystem::path file = FDocument.GetImaSrcDir() / "photo.jpg";
    const std::vector<uint8_t>& jpeg = bench::Jpeg24MP();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    album::TBitmapShape::SetDesignMode(false);
    auto owned = std::make_unique<album::TBitmapShape>();
    FFrame = owned.get();
    FDocument.GetPage(0)->AddShape(std::move(owned));
    FFrame->SetDocBounds(10, 10, 60, 40);
    FFrame->SetFileName(file.string());
    album::TRedEyeList areas;
    for (int i = 0; i < 10; ++i) areas.emplace_back(0, 0, 0.05f + 0.09f * i, 0.3f, 0.05f, 0.05f);
    album::TEffectsManager(FFrame).SetRedEyeAreas(areas);
    FModel.SetPageSize(kPageWidth, kPageHeight);
    FModel.LoadShape(*FFrame);
    for (int i = 0; i < kZoomSteps; ++i) FModel.ZoomIn();
    FModel.NewRetouch();
  }
  ~TRetouchSession() { album::TBitmapShape::SetDesignMode(true); }

  editor::TRetouchFrameModel& Model() { return FModel; }
  // The frame's photo lives in the trimmed resource cache: another benchmark may have let it go.
  const platform::TBitmap32& Photo() const { return *FFrame->EnsurePhoto(); }
  album::TRedEyeList AllAreas() const {
    album::TRedEyeList areas = FModel.Areas();
    areas.push_back(FModel.Geometry().AreaOf(FModel.Selection()->BoundsRect()));
    return areas;
  }

 private:
  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  testsupport::TempDir FDir;
  album::TDocument FDocument;
  album::TBitmapShape* FFrame = nullptr;
  TNoView FView;
  editor::TRetouchFrameModel FModel{FView};
};

TRetouchSession& Session() {
  static TRetouchSession session;
  return session;
}

// Drags by 7 pixels one way, then back.
void BM_RetouchPanStep(benchmark::State& state) {
  editor::TRetouchFrameModel& model = Session().Model();
  int step = 7;
  for (auto _ : state) {
    model.ImaMouseDown(engine::mbLeft, 300, 200);
    model.ImaMouseMove(engine::ssLeft, 300 + step, 200 + step);
    step = -step;
    benchmark::DoNotOptimize(model.View().Bits());
  }
}
BENCHMARK(BM_RetouchPanStep)->Unit(benchmark::kMillisecond);

void BM_RetouchVisibleFromWholeCopy(benchmark::State& state) {
  editor::TRetouchFrameModel& model = Session().Model();
  const platform::TRect box = model.Geometry().PaintBox();
  const platform::TRect visible = model.Geometry().Visible();
  const platform::TBitmap32& corrected = model.Picture().Corrected();
  platform::TBitmap32 view(visible.Width(), visible.Height());
  for (auto _ : state) {
    view.Draw({box.Left - visible.Left, box.Top - visible.Top, box.Right - visible.Left,
               box.Bottom - visible.Top},
              corrected.BoundsRect(), corrected);
    benchmark::DoNotOptimize(view.Bits());
  }
}
BENCHMARK(BM_RetouchVisibleFromWholeCopy)->Unit(benchmark::kMillisecond);

void BM_RetouchRenderFromScratch(benchmark::State& state) {
  editor::TRetouchFrameModel& model = Session().Model();
  const platform::TRect box = model.Geometry().PaintBox();
  const platform::TRect visible = model.Geometry().Visible();
  const album::TRedEyeList areas = Session().AllAreas();
  const platform::TBitmap32& photo = Session().Photo();
  platform::TBitmap32 whole(box.Width(), box.Height());
  platform::TBitmap32 view(visible.Width(), visible.Height());
  for (auto _ : state) {
    platform::TBitmap32 copy(photo);
    album::ApplyRedEyeList(copy, copy.Width(), areas, copy.Height());
    copy.SetResampler(std::make_unique<platform::TLinearResampler>());
    whole.Draw(whole.BoundsRect(), copy.BoundsRect(), copy);
    view.Draw(0, 0,
              {visible.Left - box.Left, visible.Top - box.Top, visible.Right - box.Left,
               visible.Bottom - box.Top},
              whole);
    benchmark::DoNotOptimize(view.Bits());
  }
}
BENCHMARK(BM_RetouchRenderFromScratch)->Unit(benchmark::kMillisecond);

}  // namespace

// A pan step's budget is 16 ms: about a quarter of rendering from scratch here.
PB_RATIO(retouch_pan_vs_visible_from_whole_copy, "BM_RetouchPanStep",
         "BM_RetouchVisibleFromWholeCopy", 0.75);
PB_RATIO(retouch_pan_vs_render_from_scratch, "BM_RetouchPanStep", "BM_RetouchRenderFromScratch",
         0.2);
