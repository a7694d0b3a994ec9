#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/zs_storage.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;
using engine::TzsStorage;
using platform::TFileMode;
using platform::TFileStream;
using platform::TMemoryStream;

constexpr int64_t kStreamSize = 100 << 20;

class BenchDir {
 public:
  BenchDir() : path_(fs::temp_directory_path() / ("pb_storage_bench_" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~BenchDir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TMemoryStream Payload() {
  std::vector<uint8_t> bytes(static_cast<size_t>(kStreamSize));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
  return TMemoryStream(std::move(bytes));
}

// A 100 MB stream rewritten in place in an archive opened directly.
void BM_StorageWrite100MB(benchmark::State& state) {
  BenchDir dir;
  TMemoryStream payload = Payload();
  TzsStorage storage;
  storage.OpenDirect(dir / "direct.stor");
  storage.WriteStream("photo.jpg", payload);
  for (auto _ : state) storage.WriteStream("photo.jpg", payload);
  state.SetBytesProcessed(int64_t{state.iterations()} * kStreamSize);
}

// The same bytes written over a plain file.
void BM_PlainFileWrite100MB(benchmark::State& state) {
  BenchDir dir;
  TMemoryStream payload = Payload();
  TFileStream file(dir / "plain.bin", TFileMode::fmCreate);
  for (auto _ : state) {
    file.SetPosition(0);
    file.WriteBuffer(payload.Memory(), static_cast<size_t>(kStreamSize));
  }
  state.SetBytesProcessed(int64_t{state.iterations()} * kStreamSize);
}

// A 100 MB stream read from an archive opened read-only.
void BM_StorageRead100MB(benchmark::State& state) {
  BenchDir dir;
  {
    TzsStorage writer;
    TMemoryStream payload = Payload();
    writer.WriteStream("photo.jpg", payload);
    writer.SaveToFile(dir / "doc.stor");
  }
  TzsStorage storage;
  storage.Open(dir / "doc.stor");
  TMemoryStream target;
  for (auto _ : state) storage.ReadStream("photo.jpg", target);
  state.SetBytesProcessed(int64_t{state.iterations()} * kStreamSize);
}

// The same bytes read from a plain file into memory.
void BM_PlainFileRead100MB(benchmark::State& state) {
  BenchDir dir;
  {
    TMemoryStream payload = Payload();
    TFileStream file(dir / "plain.bin", TFileMode::fmCreate);
    file.WriteBuffer(payload.Memory(), static_cast<size_t>(kStreamSize));
  }
  TFileStream file(dir / "plain.bin", TFileMode::fmOpenRead);
  TMemoryStream target;
  for (auto _ : state) {
    target.SetSize(kStreamSize);
    file.SetPosition(0);
    file.ReadBuffer(target.Memory(), static_cast<size_t>(kStreamSize));
  }
  state.SetBytesProcessed(int64_t{state.iterations()} * kStreamSize);
}

// Opening an archive of 200 streams; the argument is the size of each stream in KiB.
void BM_StorageOpen(benchmark::State& state) {
  BenchDir dir;
  {
    TzsStorage writer;
    TMemoryStream data(std::vector<uint8_t>(static_cast<size_t>(state.range(0)) * 1024, 7));
    for (int i = 0; i < 200; ++i) writer.WriteStream("page" + std::to_string(i) + ".xml", data);
    writer.SaveToFile(dir / "doc.stor");
  }
  for (auto _ : state) {
    TzsStorage storage;
    storage.Open(dir / "doc.stor");
    benchmark::DoNotOptimize(storage.GetStreamCount());
  }
}

BENCHMARK(BM_StorageWrite100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileWrite100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageRead100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileRead100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageOpen)->Arg(1)->Arg(512)->Unit(benchmark::kMicrosecond);
// Goals: streams move at least at 80% of a plain file copy; opening costs only the index, so
// 100 MB of data open as fast as 200 KB.
PB_RATIO(storage_write_vs_plain_file, "BM_StorageWrite100MB", "BM_PlainFileWrite100MB", 1.0 / 0.8);
PB_RATIO(storage_read_vs_plain_file, "BM_StorageRead100MB", "BM_PlainFileRead100MB", 1.0 / 0.8);
PB_RATIO(storage_open_large_vs_small, "BM_StorageOpen/512", "BM_StorageOpen/1", 1.5);

}  // namespace
