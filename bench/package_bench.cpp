// Package speed: extracting and packing a stored, encrypted zip package against the zip tools on
// the same files, and an incremental project save. The package holds 100 MB (50 files of 2 MB)
// to keep the run short; the goal is the same as for large packages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>

#include "bench_files.h"
#include "installation_scope.h"
#include "packages/package.h"
#include "packages/project_store_save.h"
#include "platform/name_case.h"
#include "ratio.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "BENCH_PACKAGE_PASSWORD";
constexpr int kPackageFiles = 50;
constexpr size_t kPackageFileSize = 2 << 20;
constexpr int kProjectPhotos = 300;
constexpr size_t kPhotoSize = 32 << 10;

// "photo12" and the like.
std::string Numbered(const char* prefix, int number) {
  std::string name = prefix;
  name += std::to_string(number);
  return name;
}

void Shell(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) std::abort();
}

// A sample installation holding the package password, the source tree and its package made by
// the zip tool; removed at exit.
struct TPackageData {
  fs::path Root = fs::temp_directory_path() / Numbered("pb_package_bench_", getpid());
  fs::path Source = Root / "src";
  fs::path Package = Root / "tool.zip";

  TPackageData() {
    fs::create_directories(Root / "bin");
    std::ofstream(Root / "bin" / "secrets.cfg") << "[SIGNATURE]\r\nDEFAULT=" << kPassword << "\r\n";
    for (int i = 0; i < kPackageFiles; ++i)
      bench::WriteRandomFile(Source / Numbered("folder", i % 5) / Numbered("f", i),
                             kPackageFileSize, i);
    Shell("cd '" + Source.native() + "' && zip -q -r -0 -P " + kPassword + " '" + Package.native() +
          "' .");
  }
  ~TPackageData() {
    std::error_code ignored;
    fs::remove_all(Root, ignored);
  }

  // The installation the program's code runs in, for as long as a benchmark runs.
  bench::TInstallationScope Installation() const { return {Root / "bin", Root / "work"}; }
};

TPackageData& Data() {
  static TPackageData data;
  return data;
}

void BM_PackageExtract(benchmark::State& state) {
  const auto installation = Data().Installation();
  const fs::path out = Data().Root / "out";
  packages::TPackage package;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    package.Extract(Data().Package, out, "*", true);
  }
  state.SetBytesProcessed(state.iterations() * kPackageFiles * int64_t{kPackageFileSize});
}
BENCHMARK(BM_PackageExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipToolExtract(benchmark::State& state) {
  const fs::path out = Data().Root / "out";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    Shell(std::string("unzip -q -P ") + kPassword + " '" + Data().Package.native() + "' -d '" +
          out.string() + "'");
  }
  state.SetBytesProcessed(state.iterations() * kPackageFiles * int64_t{kPackageFileSize});
}
BENCHMARK(BM_UnzipToolExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageZipFolder(benchmark::State& state) {
  const auto installation = Data().Installation();
  const fs::path zip = Data().Root / "own.zip";
  packages::TPackage package;
  for (auto _ : state) package.PackFolder(true, zip, true, Data().Source);
  state.SetBytesProcessed(state.iterations() * kPackageFiles * int64_t{kPackageFileSize});
}
BENCHMARK(BM_PackageZipFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZipToolPack(benchmark::State& state) {
  const fs::path zip = Data().Root / "tool_out.zip";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(zip);
    state.ResumeTiming();
    Shell("cd '" + Data().Source.native() + "' && zip -q -r -0 -P " + kPassword + " '" +
          zip.string() + "' .");
  }
  state.SetBytesProcessed(state.iterations() * kPackageFiles * int64_t{kPackageFileSize});
}
BENCHMARK(BM_ZipToolPack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Extracting at least at the speed of unzip -P, packing at 80% of zip's.
PB_RATIO(package_extract_vs_unzip, "BM_PackageExtract/real_time", "BM_UnzipToolExtract/real_time",
         1.0);
PB_RATIO(package_zip_vs_zip, "BM_PackageZipFolder/real_time", "BM_ZipToolPack/real_time", 1.25);

// Project saves are timed by the CPU they take: the store's fsync waits depend on the disk and
// on whatever else the machine writes, not on the save's own work.

// A project of the number of photos in its own folder, made once.
fs::path ProjectFolder(int photos, size_t photoSize) {
  const fs::path work = Data().Root / Numbered("project", photos);
  if (!fs::exists(work)) {
    for (int i = 0; i < photos; ++i)
      bench::WriteRandomFile(work / "IMA_SRC" / (Numbered("photo", i) + ".jpg"), photoSize, i);
    bench::WriteRandomFile(work / "THUMBS" / "page1.jpg", kPhotoSize, 1);
    std::ofstream(work / "album.def") << "<album/>";
  }
  return work;
}

const packages::TProjectStoreValues& Values() {
  static const packages::TProjectStoreValues values{"P", "", 0, "classic.nvt", "", "1.0", 0};
  return values;
}

// A project of 300 photos: the incremental save (5 new photos) against saving it whole.
void BM_ProjectSaveWhole(benchmark::State& state) {
  const auto installation = Data().Installation();
  const fs::path work = ProjectFolder(kProjectPhotos, kPhotoSize);
  const fs::path store = Data().Root / "whole.nvc2";
  packages::TPackage package;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(store);
    state.ResumeTiming();
    packages::SaveProjectToStore(package, store, work, Values(), nullptr);
  }
}
BENCHMARK(BM_ProjectSaveWhole)->Unit(benchmark::kMillisecond);

void BM_ProjectSaveIncremental(benchmark::State& state) {
  const auto installation = Data().Installation();
  const fs::path work = ProjectFolder(kProjectPhotos, kPhotoSize);
  const fs::path store = Data().Root / "incremental.nvc2";
  packages::TPackage package;
  fs::remove(store);
  packages::SaveProjectToStore(package, store, work, Values(), nullptr);
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 5; ++i, ++added)
      bench::WriteRandomFile(work / "IMA_SRC" / (Numbered("new", added) + ".jpg"), kPhotoSize,
                             1000 + added);
    state.ResumeTiming();
    packages::SaveProjectToStore(package, store, work, Values(), nullptr);
  }
  state.counters["stored"] = packages::TPackage::CountStoreFiles(store, "IMA_HIGHRES", "*.*");
  for (int i = 0; i < added; ++i) fs::remove(work / "IMA_SRC" / (Numbered("new", i) + ".jpg"));
}
BENCHMARK(BM_ProjectSaveIncremental)->Unit(benchmark::kMillisecond);

// Importing 5 new photos costs far less than writing all 300.
PB_CPU_RATIO(project_save_incremental_vs_whole, "BM_ProjectSaveIncremental", "BM_ProjectSaveWhole",
             0.5);

// A save with nothing new of a project of state.range(0) small photos.
void BM_ProjectSaveUnchanged(benchmark::State& state) {
  const auto installation = Data().Installation();
  const int photos = static_cast<int>(state.range(0));
  const fs::path work = ProjectFolder(photos, 1 << 10);
  const fs::path store = Data().Root / Numbered("unchanged", photos);
  packages::TPackage package;
  fs::remove(store);
  packages::SaveProjectToStore(package, store, work, Values(), nullptr);
  for (auto _ : state) packages::SaveProjectToStore(package, store, work, Values(), nullptr);
}
BENCHMARK(BM_ProjectSaveUnchanged)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The reference for a save with nothing new: what finding nothing new takes at the least. The
// working folder's pictures and thumbnails are listed with each file's size and time, and their
// names folded into a set, as the save matches them against the store's.
void BM_ProjectFolderScan(benchmark::State& state) {
  const int photos = static_cast<int>(state.range(0));
  const fs::path work = ProjectFolder(photos, 1 << 10);
  for (auto _ : state) {
    std::unordered_set<std::string> names;
    uintmax_t bytes = 0;
    for (const char* folder : {"IMA_SRC", "THUMBS"}) {
      for (const fs::directory_entry& entry : fs::directory_iterator(work / folder)) {
        bytes += entry.file_size();
        benchmark::DoNotOptimize(entry.last_write_time());
        names.insert(platform::FoldNameCase(entry.path().filename().string()));
      }
    }
    benchmark::DoNotOptimize(bytes);
    if (names.size() != static_cast<size_t>(photos) + 1) state.SkipWithError("files missing");
  }
}
BENCHMARK(BM_ProjectFolderScan)->Arg(3000)->Unit(benchmark::kMillisecond);

// Linear in the photos: three times the photos, at most 3.3 times the time. At 3,000 photos under
// 50 ms: at most three times the scan of the same folder (about 15 ms here).
PB_CPU_RATIO(project_save_unchanged_linear, "BM_ProjectSaveUnchanged/3000",
             "BM_ProjectSaveUnchanged/1000", 3.3);
PB_CPU_RATIO(project_save_unchanged_vs_scan, "BM_ProjectSaveUnchanged/3000",
             "BM_ProjectFolderScan/3000", 3.0);

}  // namespace
