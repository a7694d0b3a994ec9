// Keeping the undo copy of a photo before it is replaced: a hard link against a plain copy of
// the same 24 MP JPEG, the work undo would cost if it copied every replaced photo.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album/document/undo_copy.h"
#include "bench_pictures.h"
#include "packages/package.h"
#include "ratio.h"
#include "work_base_scope.h"

namespace {

namespace fs = std::filesystem;

// The photo in a folder of its own under the system's temporary folder, with the package
// temporary folder beside it.
class TUndoCopyBench {
 public:
  TUndoCopyBench() {
    std::string pattern = (fs::temp_directory_path() / "pbbench-XXXXXX").string();
    FFolder = mkdtemp(pattern.data());
    packages::TPackage::SetWorkDir(FFolder / "work");
    const std::vector<uint8_t>& jpeg = bench::Jpeg24MP();
    std::ofstream(Photo(), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  }
  ~TUndoCopyBench() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  fs::path Photo() const { return FFolder / "photo.jpg"; }
  const fs::path& Folder() const { return FFolder; }

 private:
  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  fs::path FFolder;
};

void BM_KeepUndoCopy(benchmark::State& state) {
  TUndoCopyBench bench;
  for (auto _ : state) album::KeepUndoCopy(bench.Photo().string(), {});
}
BENCHMARK(BM_KeepUndoCopy)->Unit(benchmark::kMillisecond);

void BM_CopyPhoto(benchmark::State& state) {
  TUndoCopyBench bench;
  const fs::path copy = bench.Folder() / "copy.jpg";
  for (auto _ : state) fs::copy_file(bench.Photo(), copy, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopyPhoto)->Unit(benchmark::kMillisecond);

}  // namespace

// The link syncs its folder; its waits on the disk are not counted.
PB_CPU_RATIO(undo_copy_vs_file_copy, "BM_KeepUndoCopy", "BM_CopyPhoto", 0.5);
