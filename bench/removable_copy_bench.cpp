// The copy of an order to a removable drive (the copy thread with its progress per chunk and its
// synced writes) against cp copying the same files, followed by the same fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_process.h"
#include "order/burn/burn_media.h"
#include "platform/queued_dispatcher.h"
#include "ratio.h"

namespace fs = std::filesystem;

namespace {

// 64 MiB, or 67,108,864 bytes.
constexpr size_t kProjectSize = 64 << 20;

struct TOrder {
  // Creating Drive creates its parent Root too, which the two files need.
  TOrder() {
    fs::create_directories(Drive);
    std::ofstream(Project, std::ios::binary) << std::string(kProjectSize, 'p');
    std::ofstream(Customer, std::ios::binary) << "[CLIENT]\nNAME=Ana\n";
  }
  ~TOrder() { fs::remove_all(Root); }
  // Empties the drive but keeps its folder, which TOneDrive goes on listing.
  void ClearDrive() const {
    for (const auto& entry : fs::directory_iterator(Drive)) fs::remove_all(entry.path());
  }
  // Root must stay declared first, since the other paths are built from it in declaration order.
  // The process id keeps simultaneous runs apart.
  fs::path Root = fs::temp_directory_path() / ("pb_bench_removable_" + std::to_string(getpid()));
  fs::path Drive = Root / "STICK", Project = Root / "album.nvb2", Customer = Root / "temp.burn";
};

// Answers yes to every question, so that the copy runs unattended.
class TYesHost : public order::IOrderWriterHost {
 public:
  bool Confirm(const std::string&) override { return true; }
  void Tell(const std::string&) override {}
  void ShowProgress(int, const std::string&) override {}
};

class TOneDrive : public order::TRemovableDrives {
 public:
  explicit TOneDrive(fs::path drive) : FDrive(std::move(drive)) {}
  std::vector<fs::path> List() const override { return {FDrive}; }

 private:
  fs::path FDrive;
};

void BM_RemovableCopy(benchmark::State& state) {
  TOrder order;
  TOneDrive drives(order.Drive);
  TYesHost host;
  platform::TQueuedDispatcher dispatcher;
  platform::TScopedDispatcher scoped(dispatcher);
  for (auto _ : state) {
    order::TBurnMedia copy(host, {order.Project, order.Customer}, drives);
    bool ended = false;
    // Set before Start, so that the end of a quick copy is not missed.
    copy.OnTerminate = [&] { ended = true; };
    copy.SetTimeScale(0);
    copy.Start();
    dispatcher.ProcessUntil([&] { return ended; }, std::chrono::minutes(5));
    if (!copy.Result()) state.SkipWithError(copy.ResultText().c_str());
    // Clearing the drive is not timed, and it lets every iteration copy onto an empty one.
    state.PauseTiming();
    order.ClearDrive();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemovableCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// cp does not sync by itself, so the file is reopened once cp is done and flushed with fsync; a
// read-only descriptor is enough for that on Linux.
void CpAndSync(const fs::path& source, const fs::path& target) {
  bench::RunProcess({"cp", source.string(), target.string()});
  const int fd = open(target.c_str(), O_RDONLY);
  fsync(fd);
  close(fd);
}

void BM_CpRemovable(benchmark::State& state) {
  TOrder order;
  for (auto _ : state) {
    // Made anew in each iteration, because ClearDrive removes it with its files.
    const fs::path folder = order.Drive / "PEDIDO";
    fs::create_directories(folder);
    CpAndSync(order.Project, folder / "album.nvb2");
    CpAndSync(order.Customer, folder / "temp.burn");
    state.PauseTiming();
    order.ClearDrive();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CpRemovable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Allows the copy a tenth more than cp: against 200 ms for cp, up to 220 ms. Both names end in
// /real_time because both benchmarks use UseRealTime().
PB_RATIO(removable_copy_vs_cp, "BM_RemovableCopy/real_time", "BM_CpRemovable/real_time", 1.10);
