// The album effects' pixel work. Goals: a look-up-table pass (contrast) and the saturation pass
// on a 4000 x 3000 photo within 3 copies of it; a 1000 x 700 photo frame with a shape mask, a
// margin and a drop shadow within 150 copies of its 2.8 MB buffer, which stay in the cache (about
// 12 ms where one such copy takes 80 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/effects/effect_image_helpers.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/shadow.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/raster/png_helpers.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;
using platform::TBitmap32;

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kFrameWidth = 1000, kFrameHeight = 700;

// Grain, so that no pass meets runs of equal pixels.
TBitmap32 Grain(int width, int height) {
  TBitmap32 bitmap(width, height);
  // The fixed seed gives the same pixels on each run, so two runs time the same work.
  std::mt19937 random(11);
  for (int64_t i = 0; i < int64_t{width} * height; ++i)
    bitmap.Bits()[i] = 0xFF000000u | (random() & 0xFFFFFF);
  return bitmap;
}

// Built on the first call and then shared. The passes that change pixels work on a copy, so the
// memcpy reference still reads the original grain.
const TBitmap32& Photo() {
  static const TBitmap32 photo = Grain(kWidth, kHeight);
  return photo;
}

void Memcpy(benchmark::State& state, const TBitmap32& source) {
  // One element per pixel at 4 bytes, so the photo moves 4000 x 3000 x 4 = 48 MB per iteration.
  // The allocation stays outside the timed loop.
  std::vector<platform::TColor32> target(static_cast<size_t>(source.Width()) * source.Height());
  for (auto _ : state) {
    std::memcpy(target.data(), source.Bits(), target.size() * 4);
    benchmark::DoNotOptimize(target.data());
  }
}

void BM_AlbumEffectsMemcpy(benchmark::State& state) { Memcpy(state, Photo()); }
BENCHMARK(BM_AlbumEffectsMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ContrastLut(benchmark::State& state) {
  // The copy is made once, before timing starts. The pass works in place and nothing restores the
  // pixels, so later iterations adjust an already adjusted picture.
  TBitmap32 bitmap = Photo();
  for (auto _ : state) {
    album::AdjustContrast(&bitmap, 40, 255);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}
BENCHMARK(BM_ContrastLut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Saturation(benchmark::State& state) {
  TBitmap32 bitmap = Photo();
  for (auto _ : state) {
    album::AdjustSaturation(&bitmap, 20);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}
BENCHMARK(BM_Saturation)->Unit(benchmark::kMillisecond)->UseRealTime();

// UseRealTime adds /real_time to a benchmark's name, so the names given here must carry it too.
PB_RATIO(contrast_lut_vs_memcpy, "BM_ContrastLut/real_time", "BM_AlbumEffectsMemcpy/real_time",
         3.0);
PB_RATIO(saturation_vs_memcpy, "BM_Saturation/real_time", "BM_AlbumEffectsMemcpy/real_time", 3.0);

// A working folder with the photo and an 800-pixel grey mask, removed afterwards.
class TFrameScene {
 public:
  // The process id keeps the folders of simultaneous runs apart.
  TFrameScene() : FFolder(fs::temp_directory_path() / ("pbbench-fx-" + std::to_string(getpid()))) {
    album::InitAlbum();
    // Design mode is a setting of the class, not of this frame, so the destructor sets it to true
    // for whatever runs next.
    album::TBitmapShape::SetDesignMode(false);
    FDocument.AddPage(std::make_unique<album::TPage>());
    FDocument.OpenWorkDir(FFolder);
    fs::create_directories(FDocument.GetImaSrcDir());
    const fs::path photo = FDocument.GetImaSrcDir() / "photo.png";
    engine::SaveBitmap32ToPngFile(Grain(kFrameWidth, kFrameHeight), photo, false, 1);
    TBitmap32 mask(800, 560);
    mask.Clear(platform::clBlack32);
    engine::SaveBitmap32ToPngFile(mask, FDocument.GetWorkDir() / "mask.png", false, 1);
    auto owned = std::make_unique<album::TBitmapShape>();
    // The pointer is taken before ownership moves to the page and stays valid as long as the page
    // keeps the shape.
    Frame = owned.get();
    FDocument.GetPage(0)->AddShape(std::move(owned));
    Frame->SetStretchShape(true);
    Frame->SetFileName(photo.string());
    Frame->SetDocBounds(0, 0, kFrameWidth, kFrameHeight);
    Rendering.SetSize(kFrameWidth, kFrameHeight);
    // The frame is painted once here, so the timed loop can start from a finished rendering.
    Frame->PaintDIB(Rendering, {});
  }
  // The body runs before the members are destroyed, so the document still exists while its folder
  // goes. The error_code overload reports a failed removal instead of throwing from the
  // destructor.
  ~TFrameScene() {
    album::TBitmapShape::SetDesignMode(true);
    std::error_code error;
    fs::remove_all(FFolder, error);
  }

  album::TBitmapShape* Frame = nullptr;
  TBitmap32 Rendering;

 private:
  fs::path FFolder;
  album::TDocument FDocument;
};

void BM_FrameBufferMemcpy(benchmark::State& state) {
  static const TBitmap32 buffer = Grain(kFrameWidth, kFrameHeight);
  Memcpy(state, buffer);
}
BENCHMARK(BM_FrameBufferMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameMaskMarginShadow(benchmark::State& state) {
  TFrameScene scene;
  album::TMarc margin;
  album::TMskForma mask;
  album::TShadow shadow;
  for (album::TEffect* effect : std::initializer_list<album::TEffect*>{&margin, &mask})
    effect->SetShape(scene.Frame);
  shadow.SetShape(scene.Frame);
  margin.SetActive(1);
  mask.SetMaskFile("mask.png");
  engine::TdtpPaintInfo info;
  info.Scale = 1;
  TBitmap32 bitmap;
  for (auto _ : state) {
    // Each iteration starts from the untouched rendering, since the effects paint into this bitmap
    // one after the other. The copy is timed too, about one of the 150 allowed.
    bitmap = scene.Rendering;
    margin.PaintEffect(bitmap, info);
    mask.PaintEffect(bitmap, info);
    shadow.PaintEffect(bitmap, info);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
  // The effects let go of the frame while the scene still owns it.
  for (album::TEffect* effect : std::initializer_list<album::TEffect*>{&margin, &mask})
    effect->SetShape(nullptr);
  shadow.SetShape(nullptr);
}
BENCHMARK(BM_FrameMaskMarginShadow)->Unit(benchmark::kMillisecond)->UseRealTime();

PB_RATIO(frame_mask_margin_shadow_vs_memcpy, "BM_FrameMaskMarginShadow/real_time",
         "BM_FrameBufferMemcpy/real_time", 150.0);

}  // namespace
