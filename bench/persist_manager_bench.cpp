// The store step of a save (a working folder of 20 pictures of 2 MiB put into a new project
// store) against std::filesystem::copy of the same folder tree; 100 applications of a page
// template of four photo frames against 100 unpackings of the same template package with its
// definition parsed by pugixml, the floor of any application: the package must be unpacked and
// its definition read before a single shape is made.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/tapa_simple.h"
#include "album/shapes/bitmap_shape.h"
#include "bench_files.h"
#include "engine/raster/png_helpers.h"
#include "installation_scope.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "platform/bitmap32.h"
#include "platform/safe_file.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 20;
constexpr size_t kPictureSize = 2 * 1024 * 1024;
constexpr int kApplications = 100;

struct TManagerData {
  fs::path Root = fs::temp_directory_path() / "pb_bench_persist_manager";
  fs::path Work;
  fs::path Template = Root / "cuatro.nvb";
  std::unique_ptr<album::TDocument> Document;
  persist::TPersistManager Manager;

  TManagerData() {
    fs::remove_all(Root);
    fs::create_directories(Root / "bin");
    std::ofstream(Root / "bin" / "secrets.cfg") << "[SIGNATURE]\r\nDEFAULT=BENCH_MARK\r\n";
    const bench::TInstallationScope installation = Installation();
    album::InitAlbum();
    Work = packages::TNVB::GetWorkDir() / "store";
    for (int i = 0; i < kPictures; ++i)
      bench::WriteRandomFile(Work / "ima_src" / ("foto" + std::to_string(i) + ".jpg"), kPictureSize,
                             i + 1);
    for (int i = 0; i < 4; ++i)
      bench::WriteRandomFile(Work / "thumbs" / ("#00" + std::to_string(i) + ".jpg"), 20000, i + 99);
    std::ofstream(Work / "store.def") << "<prj/>";
    std::ofstream(Work / "Session.ini") << "[FILES]\r\n";
    MakeTemplate();
  }
  ~TManagerData() {
    Document.reset();
    std::error_code ignored;
    fs::remove_all(Root, ignored);
  }

  // The installation the program's code runs in, for as long as a benchmark runs.
  bench::TInstallationScope Installation() const { return {Root / "bin", Root / "work"}; }

  album::TPage& Spread() const { return *Document->GetPage(1); }

  // An album of a cover and a spread; the spread's four photo frames saved as the template.
  void MakeTemplate() {
    album::TBitmapShape::SetDesignMode(false);
    Document = std::make_unique<album::TDocument>();
    Document->SetDefaultPageWidth(600);
    Document->SetDefaultPageHeight(300);
    Document->AddPage(std::make_unique<album::TTapaSimple>());
    Document->AddPage(std::make_unique<album::TDoublePage>());
    Document->SetDefName("bench");
    Document->OpenWorkDir(packages::TNVB::GetWorkDir() / "album");
    album::TBitmapShape::SetPlaceholderPath(Picture("VOIDIMA.PNG", Root).string());
    for (int i = 0; i < 4; ++i) {
      auto frame = std::make_unique<album::TBitmapShape>();
      album::TBitmapShape& added = *frame;
      Spread().AddShape(std::move(frame));
      added.SetDocBounds(20.0f + 140 * i, 20, 120, 90);
      const auto imported = Document->ImportImageFile(
          Picture("p" + std::to_string(i) + ".png", Root / "fotos").string(), false, false);
      added.SetFileName(imported.WorkingPath);
    }
    Manager.SaveTemplate(Spread(), Template, false, false, true, false, ".jpg", true,
                         {".jpg", ".png"});
    Manager.onLessBitmapShapes = [](const std::string&) { return true; };
  }

  static fs::path Picture(const std::string& name, const fs::path& folder) {
    platform::TBitmap32 picture(640, 480);
    picture.Clear(0xFF336699);
    fs::create_directories(folder);
    engine::SaveBitmap32ToPngFile(picture, folder / name, false, 3);
    return folder / name;
  }
};

TManagerData& Data() {
  static TManagerData data;
  return data;
}

void BM_StoreProject(benchmark::State& state) {
  TManagerData& data = Data();
  const auto installation = data.Installation();
  const fs::path store = data.Root / "album.nvc2";
  persist::TProjectStoreInfo info;
  info.TemplateVersion = 1;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(store);
    state.ResumeTiming();
    data.Manager.StoreProjectPackage(data.Work, store, info);
  }
  state.SetBytesProcessed(state.iterations() * kPictures * static_cast<int64_t>(kPictureSize));
}
BENCHMARK(BM_StoreProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyWorkingFolder(benchmark::State& state) {
  TManagerData& data = Data();
  const fs::path copy = data.Root / "copy";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(copy);
    state.ResumeTiming();
    fs::copy(data.Work, copy, fs::copy_options::recursive);
  }
  state.SetBytesProcessed(state.iterations() * kPictures * static_cast<int64_t>(kPictureSize));
}
BENCHMARK(BM_CopyWorkingFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project of 1,000 pictures of 128 KiB and a thumbnail per page, stored three times: its store
// then holds the same input in its last two generations.
constexpr int kLargeProjectPictures = 1000;
constexpr size_t kLargePictureSize = 128 * 1024;

persist::TProjectStoreInfo LargeInfo();

const fs::path& StoredLargeProject() {
  static const fs::path store = [] {
    TManagerData& data = Data();
    const fs::path work = data.Root / "large";
    for (int i = 0; i < kLargeProjectPictures; ++i)
      bench::WriteRandomFile(work / "ima_src" / ("foto" + std::to_string(i) + ".jpg"),
                             kLargePictureSize, i + 7);
    for (int i = 0; i < kLargeProjectPictures / 10; ++i)
      bench::WriteRandomFile(work / "thumbs" / ("#" + std::to_string(i) + ".jpg"), 20000, i + 3);
    std::ofstream(work / "large.def") << "<prj/>";
    std::ofstream(work / "Session.ini") << "[FILES]\r\n";
    const fs::path stored = data.Root / "large.nvc2";
    for (int i = 0; i < 3; ++i) data.Manager.StoreProjectPackage(work, stored, LargeInfo());
    return stored;
  }();
  return store;
}

persist::TProjectStoreInfo LargeInfo() {
  persist::TProjectStoreInfo info;
  info.TemplateVersion = 1;
  return info;
}

// The store step of a save with nothing new.
void BM_StoreUnchanged1000(benchmark::State& state) {
  const auto installation = Data().Installation();
  const fs::path& store = StoredLargeProject();
  for (auto _ : state)
    Data().Manager.StoreProjectPackage(Data().Root / "large", store, LargeInfo());
}
BENCHMARK(BM_StoreUnchanged1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What that save cost before: a copy of the whole store to change.
void BM_CopyStore1000(benchmark::State& state) {
  const auto installation = Data().Installation();
  const fs::path& store = StoredLargeProject();
  const fs::path copy = Data().Root / "large.copy";
  for (auto _ : state) fs::copy_file(store, copy, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopyStore1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store step of a save that has something new: a page changed, so its thumbnail and the
// definition. The store is changed in place, at the cost of what the save writes (the
// configuration, the definition and the page thumbnails, moved to OLD_ and stored again) and not
// of a copy of the store. The working folder is put back afterwards, and stored twice so that it
// is again the store's last two generations.
void BM_StoreChanged1000(benchmark::State& state) {
  const fs::path& store = StoredLargeProject();
  const fs::path work = Data().Root / "large";
  const fs::path page = work / "thumbs" / "#0.jpg";
  const fs::path kept = Data().Root / "kept";
  fs::create_directories(kept);
  fs::copy_file(page, kept / "page.jpg", fs::copy_options::overwrite_existing);
  fs::copy_file(work / "large.def", kept / "large.def", fs::copy_options::overwrite_existing);
  int change = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++change;
    std::ofstream(work / "large.def") << "<prj change=\"" << change << "\"/>";
    std::fstream thumbnail(page, std::ios::in | std::ios::out | std::ios::binary);
    thumbnail.seekp(static_cast<std::streamoff>(fs::file_size(page) / 2));
    thumbnail.put(static_cast<char>(change));
    thumbnail.close();
    state.ResumeTiming();
    Data().Manager.StoreProjectPackage(work, store, LargeInfo());
  }
  fs::copy_file(kept / "page.jpg", page, fs::copy_options::overwrite_existing);
  fs::copy_file(kept / "large.def", work / "large.def", fs::copy_options::overwrite_existing);
  for (int i = 0; i < 2; ++i) Data().Manager.StoreProjectPackage(work, store, LargeInfo());
}
BENCHMARK(BM_StoreChanged1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of that save: what it must store read from the working folder (the new generation of
// page thumbnails and the root files; the pictures the store holds are not stored again) and
// written the way any crash-safe write of new bytes must be: into a new file, synced, renamed
// over the old one, the folder synced.
void BM_SafeWriteSavedBytes1000(benchmark::State& state) {
  const fs::path& store = StoredLargeProject();
  const fs::path work = Data().Root / "large";
  const fs::path target = store.parent_path() / "saved-bytes";
  for (auto _ : state) {
    std::string bytes;
    for (const fs::path& folder : {work / "thumbs", work})
      for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) bytes += bench::ReadWholeFile(entry.path());
    platform::SafeSaveFile(target, bytes);
  }
}
BENCHMARK(BM_SafeWriteSavedBytes1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyTemplate100(benchmark::State& state) {
  TManagerData& data = Data();
  const auto installation = data.Installation();
  for (auto _ : state)
    for (int i = 0; i < kApplications; ++i)
      data.Manager.ApplyTemplate(data.Spread(), data.Template, true, nullptr);
}
BENCHMARK(BM_ApplyTemplate100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnpackAndParseTemplate100(benchmark::State& state) {
  TManagerData& data = Data();
  const auto installation = data.Installation();
  const fs::path folder = data.Root / "unpacked";
  for (auto _ : state) {
    for (int i = 0; i < kApplications; ++i) {
      packages::TNVB package;
      int32_t resultCode = 0;
      package.Unpack(data.Template, folder, resultCode);
      pugi::xml_document definition;
      benchmark::DoNotOptimize(definition.load_file((folder / "template.def").c_str()));
      fs::remove_all(folder);
    }
  }
}
BENCHMARK(BM_UnpackAndParseTemplate100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// CPU time: the store is synced before it replaces the old one, a wait the plain copy skips.
PB_CPU_RATIO(store_vs_copy, "BM_StoreProject/real_time", "BM_CopyWorkingFolder/real_time", 1.5);
// A save with nothing new costs what finding nothing new costs, not a copy of the store: at most
// a twentieth of copying this store of 125 MiB, which a store of 1,000 real photos is ten times.
PB_RATIO(store_unchanged_vs_store_copy, "BM_StoreUnchanged1000/real_time",
         "BM_CopyStore1000/real_time", 0.05);
// A save with a changed page costs about what it must store, not a copy of the store: within
// four times the floor of any crash-safe save of those bytes (the new generation of thumbnails
// and the root files, a synced new file renamed in place). The save pays besides for the store's
// rollback journal (two syncs more: the journal before the first old byte is overwritten, the
// folder once the journal is removed) and for finding what is new among 1,000 pictures.
PB_RATIO(store_changed_vs_safe_write, "BM_StoreChanged1000/real_time",
         "BM_SafeWriteSavedBytes1000/real_time", 4.0);
PB_RATIO(apply_template_vs_unpack, "BM_ApplyTemplate100/real_time",
         "BM_UnpackAndParseTemplate100/real_time", 20.0);
