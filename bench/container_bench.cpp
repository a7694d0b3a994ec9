#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packages/container/dir_manager.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;
using namespace packages;

constexpr int kPages = 256;  // 1 MiB of 4096-byte pages per iteration

// A folder of its own under the system's temporary folder, removed afterwards.
class BenchDir {
 public:
  BenchDir()
      : path_(fs::temp_directory_path() / ("pb_container_bench_" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~BenchDir() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Writing whole pages over pages already allocated: the container's page I/O.
void BM_SfsPageWrites(benchmark::State& state) {
  BenchDir dir;
  TPageFileManager pages(dir / "bench.nvc2", kModeCreate, "", "", "", false, 4096, 8, -1);
  TFreeSpaceManager space(pages);
  std::vector<int32_t> numbers;
  space.GetPages(kPages, 1, numbers, true);
  TPageRecord page = pages.InitPageRecord();
  page.PageType = ptFileData;
  for (auto _ : state) {
    for (int32_t n : numbers) {
      page.Data[0] = static_cast<uint8_t>(n);
      if (!pages.WritePage(page, n, {}, -1)) state.SkipWithError("page write failed");
    }
  }
  state.SetBytesProcessed(int64_t{state.iterations()} * kPages * 4096);
}

// The same bytes written raw, a page at a time, at the same file positions: behind the 280-byte
// part header, so each page spans two memory pages of the kernel's cache, as the container's do.
void BM_RawPageWrites(benchmark::State& state) {
  constexpr off_t kPartHeader = 280;
  BenchDir dir;
  const std::string name = (dir / "raw.bin").string();
  const int fd = ::open(name.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
  std::vector<uint8_t> buffer(4096, 0);
  for (int i = 0; i <= kPages; ++i)
    (void)!::pwrite(fd, buffer.data(), buffer.size(), kPartHeader + off_t{i} * 4096);
  for (auto _ : state) {
    for (int i = 1; i <= kPages; ++i) {
      buffer[32] = static_cast<uint8_t>(i);
      if (::pwrite(fd, buffer.data(), buffer.size(), kPartHeader + off_t{i} * 4096) != 4096)
        state.SkipWithError("write failed");
    }
  }
  ::close(fd);
  state.SetBytesProcessed(int64_t{state.iterations()} * kPages * 4096);
}

BENCHMARK(BM_SfsPageWrites);
BENCHMARK(BM_RawPageWrites);
// Goal: page writes reach at least 70% of the raw write speed.
PB_RATIO(sfs_page_writes_vs_raw, "BM_SfsPageWrites", "BM_RawPageWrites", 1.0 / 0.7);

// Opening a container of 20,000 items: header, free-space maps and the whole directory.
void BM_SfsOpen20000Items(benchmark::State& state) {
  BenchDir dir;
  const fs::path file = dir / "items.nvc2";
  {
    TPageFileManager pages(file, kModeCreate, "", "", "", false, 4096, 8, -1);
    TFreeSpaceManager space(pages);
    TDIRManager dirs(pages, space);
    for (int folder = 0; folder < 20; ++folder) {
      const std::string name = "FOLDER_" + std::to_string(folder);
      dirs.MkDir(name);
      for (int i = 0; i < 999; ++i)
        dirs.CreateFileItem(name + "\\IMG_" + std::to_string(i) + ".jpg", "", "", "");
    }
  }
  for (auto _ : state) {
    TPageFileManager pages(file, 2, "", "", "", false, 4096, 8, -1);
    TFreeSpaceManager space(pages);
    TDIRManager dirs(pages, space);
    benchmark::DoNotOptimize(dirs.ItemCount());
  }
  state.counters["goal_ms"] = 100;
}

BENCHMARK(BM_SfsOpen20000Items)->Unit(benchmark::kMillisecond);

}  // namespace
