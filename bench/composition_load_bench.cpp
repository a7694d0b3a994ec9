// The automatic composition's full load and its photo picker. The full load puts every chosen
// photo into the frame the quick pass chose, against decoding each photo once, which the load
// may do at most. The photos step loads a folder of 1,000 photos into its picker without
// decoding any, against listing the same folder by picture date and making a plain widget with
// a name label per photo on the same grid. The quick pass of 100 photos on
// 40 pages writes its preview copies and lays the album out within two seconds.
//
// The quick pass of 400 fresh 6 MP photos, none of their thumbnails read yet, reads them and
// writes and imports its copies on one worker per core: against eight vipsthumbnail processes
// making the same thumbnails. The same pass on one worker and the full load
// of that album on both are measured beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "bench_album.h"
#include "bench_app.h"
#include "bench_pictures.h"
#include "bench_process.h"
#include "editor/composition/composition_layout.h"
#include "editor/composition/wizard_dialogs.h"
#include "editor/ui/composition/but_ima.h"
#include "editor/ui/composition/frm_auto_photos.h"
#include "editor/ui/composition/tile_box.h"
#include "foundation/images/image_files.h"
#include "packages/package.h"
#include "ratio.h"
#include "sources/explorer/fitxer.h"
#include "support/temp_dir.h"
#include "work_base_scope.h"

namespace {

constexpr int kPhotos = 20;
constexpr int kPages = 10;
constexpr int kPickerPhotos = 1000;
constexpr int kQuickPassPhotos = 100;
constexpr int kQuickPassPages = 40;

// A folder of photos to choose from, in the order they were written.
class PhotoFiles {
 public:
  // As the photos step hands them over: sizes read, no thumbnail yet.
  editor::TChosenPhotos Chosen() const {
    editor::TChosenPhotos photos;
    for (const std::string& file : files_) photos.push_back(editor::TChosenPhoto::Make(file, 0));
    return photos;
  }
  const std::vector<std::string>& Files() const { return files_; }
  const testsupport::TempDir& Dir() const { return dir_; }

 protected:
  PhotoFiles() { packages::TPackage::SetWorkDir(dir_ / "work"); }

  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  testsupport::TempDir dir_;
  std::vector<std::string> files_;
};

// Photos of 1600 x 1200 pixels, every third one upright.
class PhotoFolder : public PhotoFiles {
 public:
  PhotoFolder() {
    for (int i = 0; i < kPhotos; ++i) {
      const bool upright = i % 3 == 0;
      platform::TBitmap32 picture(upright ? 1200 : 1600, upright ? 1600 : 1200);
      picture.Clear(0xFF3060C0);
      picture.FillRectS({0, 0, 400, 400}, 0xFFFFFFFF);
      const std::string file = (dir_ / (std::to_string(i) + ".jpg")).string();
      foundation::SaveBitmap32ToFile(picture, file, ".JPG");
      files_.push_back(file);
    }
  }
};

PhotoFolder& Folder() {
  static PhotoFolder folder;
  return folder;
}

void BM_CompositionFullLoad(benchmark::State& state) {
  album::InitAlbum();
  PhotoFolder& folder = Folder();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "album" + std::to_string(run++);
    auto document = bench::CompositionAlbum(folder.Dir() / name);
    editor::TChosenPhotos photos = folder.Chosen();
    editor::TCompositionLayout layout(*document, folder.Dir() / (name + "-autofill"));
    layout.LayoutAlbum(photos, kPages, {});
    state.ResumeTiming();
    layout.LoadFullPhotos({}, {});
    state.PauseTiming();
    layout.FreePlans();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CompositionFullLoad)->Unit(benchmark::kMillisecond);

void BM_DecodeEachPhotoOnce(benchmark::State& state) {
  PhotoFolder& folder = Folder();
  platform::TBitmap32 bitmap;
  for (auto _ : state) {
    for (const std::string& file : folder.Files()) {
      foundation::LoadFileToBitmap32(file, bitmap, false);
      benchmark::DoNotOptimize(bitmap);
    }
  }
}
BENCHMARK(BM_DecodeEachPhotoOnce)->Unit(benchmark::kMillisecond);

// The quick pass as a change of page count runs it: 100 photos on 40 pages, their thumbnails
// already read, the preview copies written anew and the album laid out from them.
void BM_CompositionQuickPass(benchmark::State& state) {
  album::InitAlbum();
  PhotoFolder& folder = Folder();
  editor::TChosenPhotos photos;
  for (int i = 0; i < kQuickPassPhotos; ++i) {
    photos.push_back(editor::TChosenPhoto::Make(folder.Files()[i % kPhotos], 0));
    photos.back()->GetThumbnail();
  }
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "quick" + std::to_string(run++);
    auto document = bench::CompositionAlbum(folder.Dir() / name);
    editor::TCompositionLayout layout(*document, folder.Dir() / "quick-autofill");
    state.ResumeTiming();
    layout.LayoutAlbum(photos, kQuickPassPages, {});
    state.PauseTiming();
    if (document->GetEditablePageCount() != kQuickPassPages) state.SkipWithError("page count");
    layout.FreePlans();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CompositionQuickPass)->Unit(benchmark::kMillisecond);

constexpr int kGrainPhotos = 400;
constexpr int kGrainPages = 160;
constexpr size_t kVipsProcesses = 8;

// 400 grain JPEGs of 3000 x 2000 pixels, written once.
class GrainFolder : public PhotoFiles {
 public:
  GrainFolder() {
    const std::vector<uint8_t> jpeg = bench::GrainJpeg(3000, 2000);
    std::filesystem::create_directories(dir_ / "photos");
    for (int i = 0; i < kGrainPhotos; ++i) {
      files_.push_back((dir_ / "photos" / ("g" + std::to_string(1000 + i) + ".jpg")).string());
      std::ofstream(files_.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()),
                 static_cast<std::streamsize>(jpeg.size()));
    }
  }
};

GrainFolder& Grain() {
  static GrainFolder folder;
  return folder;
}

// One album of the grain photos through the composition's steps; each step timed by a
// benchmark of its own runs the steps before it untimed.
class GrainComposition {
 public:
  GrainComposition(const std::string& name, unsigned workers)
      : photos_(Grain().Chosen()),
        document_(bench::CompositionAlbum(Grain().Dir() / name)),
        layout_(*document_, Grain().Dir() / (name + "-autofill"), workers) {}
  ~GrainComposition() { layout_.FreePlans(); }
  void QuickPass() { layout_.LayoutAlbum(photos_, kGrainPages, {}); }
  void FullLoad() { layout_.LoadFullPhotos({}, {}); }
  bool Laid() const { return document_->GetEditablePageCount() == kGrainPages; }

 private:
  editor::TChosenPhotos photos_;
  std::unique_ptr<album::TDocument> document_;
  editor::TCompositionLayout layout_;
};

void BM_CompositionQuickPass400(benchmark::State& state, unsigned workers) {
  album::InitAlbum();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto composition = std::make_unique<GrainComposition>("grain" + std::to_string(run++), workers);
    state.ResumeTiming();
    composition->QuickPass();
    state.PauseTiming();
    if (!composition->Laid()) state.SkipWithError("page count");
    composition.reset();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CompositionQuickPass400, pool, foundation::TWorkerPool::DefaultWorkers())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CompositionQuickPass400, one_worker, 1u)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_CompositionFullLoad400(benchmark::State& state, unsigned workers) {
  album::InitAlbum();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto composition = std::make_unique<GrainComposition>("full" + std::to_string(run++), workers);
    composition->QuickPass();
    state.ResumeTiming();
    composition->FullLoad();
    state.PauseTiming();
    composition.reset();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CompositionFullLoad400, pool, foundation::TWorkerPool::DefaultWorkers())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CompositionFullLoad400, one_worker, 1u)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The same 250-pixel thumbnails by libvips: eight processes of one thread each, an eighth of
// the photos to each.
void BM_VipsThumbnails400By8(benchmark::State& state) {
  const std::string out = (Grain().Dir() / "vips").string();
  std::filesystem::create_directories(out);
  for (auto _ : state) {
    if (!bench::VipsThumbnails(Grain().Files(), kVipsProcesses, 250, out + "/%s.v")) {
      state.SkipWithError("vipsthumbnail failed (package libvips-tools)");
      break;
    }
  }
}
BENCHMARK(BM_VipsThumbnails400By8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

using bench::App;

// A folder of 1,000 small JPEG photos, written once.
class PickerFolder {
 public:
  PickerFolder() {
    platform::TBitmap32 picture(64, 48);
    picture.Clear(0xFF3060C0);
    for (int i = 0; i < kPickerPhotos; ++i)
      foundation::SaveBitmap32ToFile(picture, dir_ / ("IMG_" + std::to_string(10000 + i) + ".JPG"),
                                     ".JPG");
  }
  std::filesystem::path Path() const { return dir_.path(); }

 private:
  testsupport::TempDir dir_;
};

const PickerFolder& Pictures() {
  static const PickerFolder folder;
  return folder;
}

class SilentDialogs : public editor::IWizardDialogs {
 public:
  void ShowInformation(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool AskInformation(const std::string&) override { return false; }
};

void BM_PickerFolder1000(benchmark::State& state) {
  App();
  editor::TChosenPhotos chosen;
  SilentDialogs dialogs;
  editor::TFrmAutoPhotos step(nullptr, chosen, dialogs, {"/"});
  step.SBIMas->resize(700, 500);
  for (auto _ : state) {
    step.LoadFolder(Pictures().Path());
    benchmark::DoNotOptimize(step.SBIMas->widget());
  }
}
BENCHMARK(BM_PickerFolder1000)->Unit(benchmark::kMillisecond);

void BM_PlainLabelledWidgets1000(benchmark::State& state) {
  App();
  for (auto _ : state) {
    QScrollArea box;
    box.resize(700, 500);
    for (const std::string& name :
         sources::ListFolderImagePaths(sources::foPhotoDate, Pictures().Path(), false)) {
      auto* tile = new QWidget;
      tile->resize(editor::TButIma::kWidth, editor::TButIma::kHeight);
      QLabel* label =
          editor::TTileBox::NameLabel(*tile, QRect(5, 102, 152, 17), Qt::AlignLeft | Qt::AlignTop);
      editor::TTileBox::ShowName(*label, name);
      editor::TTileBox::Adopt(box, *tile);
    }
    benchmark::DoNotOptimize(box.widget());
  }
}
BENCHMARK(BM_PlainLabelledWidgets1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Against decoding the 100 preview copies (composition_bench.cpp): within the two seconds a
// change of page count may take, as the layout pass without the copies' writing is.
PB_RATIO(composition_quick_pass_vs_preview_decodes, "BM_CompositionQuickPass",
         "BM_DecodePreviewCopies", 100.0);
PB_RATIO(composition_quick_pass_vs_vipsthumbnail8,
         "BM_CompositionQuickPass400/pool/iterations:1/real_time",
         "BM_VipsThumbnails400By8/iterations:1/real_time", 1.2);
// The load may copy each photo into the album's working folder and decode it once.
PB_CPU_RATIO(composition_full_load_vs_one_decode, "BM_CompositionFullLoad",
             "BM_DecodeEachPhotoOnce", 1.5);
// A tile paints its artwork, photo box and icons itself and decodes nothing before its first
// paint: the picker costs what the folder's listing and a plain widget with its name label do.
PB_RATIO(picker_folder_vs_plain_widgets, "BM_PickerFolder1000", "BM_PlainLabelledWidgets1000", 1.5);
