// The production upload: joining the images into the package with its CRC (taken on a thread of
// the join's own while it writes) against reading the same files, writing them out and zlib's
// crc32 over them on one thread (goal: within 10%), and sending a stream to proftpd on loopback,
// verified by XCRC, against curl -T of the same file with the same XCRC (goal: within 10%;
// skipped with a message when proftpd or curl is missing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "bench_process.h"
#include "order/upload/local_package_sink.h"
#include "order/upload/order_ftp.h"
#include "order/upload/package_writer.h"
#include "order/upload/upload_log.h"
#include "platform/file_stream.h"
#include "ratio.h"
#include "support/proftpd_server.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kImages = 40;
constexpr size_t kImageSize = 2 << 20;
constexpr size_t kStreamSize = 64 << 20;
constexpr size_t kBlock = 64 * 1024;

// Production images of 2 MB in a folder of their own; removed at exit.
struct TImages {
  testsupport::TempDir Dir;
  std::vector<fs::path> Files;
  TImages() {
    for (int i = 0; i < kImages; ++i) {
      Files.push_back(Dir / ("page_" + std::to_string(i) + ".jpg"));
      bench::WriteRandomFile(Files.back(), kImageSize, static_cast<uint64_t>(i) + 1);
    }
  }
};

TImages& Images() {
  static TImages images;
  return images;
}

void BM_UploadJoinWithCrc(benchmark::State& state) {
  TImages& images = Images();
  for (auto _ : state) {
    order::TLocalPackageSink sink(images.Dir / "send.nvb3");
    order::TPackageWriter writer(sink);
    writer.BeginPart();
    for (const fs::path& file : images.Files) writer.AddFile(file, "IMA_SRC");
    writer.EndPart();
    benchmark::DoNotOptimize(writer.CrcRegister());
  }  // not committed: the temporary goes, as cat's output below
  state.SetBytesProcessed(state.iterations() * kImages * static_cast<int64_t>(kImageSize));
}

void BM_UploadCatAndCrc32(benchmark::State& state) {
  TImages& images = Images();
  std::vector<char> buffer(kBlock);
  const fs::path target = images.Dir / "cat.out";
  for (auto _ : state) {
    const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    uLong crc = crc32(0, nullptr, 0);
    for (const fs::path& file : images.Files) {
      const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      ssize_t n = 0;
      while ((n = read(in, buffer.data(), buffer.size())) > 0) {
        if (write(out, buffer.data(), static_cast<size_t>(n)) != n) std::abort();
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<size_t>(n));
      }
      close(in);
    }
    close(out);
    unlink(target.c_str());
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(state.iterations() * kImages * static_cast<int64_t>(kImageSize));
}

BENCHMARK(BM_UploadJoinWithCrc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadCatAndCrc32)->Unit(benchmark::kMillisecond)->UseRealTime();
PB_RATIO(upload_join_vs_cat_crc32, "BM_UploadJoinWithCrc/real_time",
         "BM_UploadCatAndCrc32/real_time", 1.1);

// proftpd serving a temporary home, with one stream file to send; nothing when it cannot run.
struct TFtpPeer {
  testsupport::TempDir Home;
  testsupport::TempDir Work;
  std::unique_ptr<testsupport::ProftpdServer> Server;
  fs::path Stream = Work / "stream.bin";
  fs::path Netrc = Work / "netrc";
  std::string Skip;

  TFtpPeer() {
    if (!testsupport::ProftpdServer::Available()) {
      Skip = "proftpd is not installed (Debian package proftpd-core)";
      return;
    }
    if (access("/usr/bin/curl", X_OK) != 0) {
      Skip = "curl is not installed";
      return;
    }
    Server = std::make_unique<testsupport::ProftpdServer>(Home.path());
    bench::WriteRandomFile(Stream, kStreamSize, 99);
    std::ofstream(Netrc) << "machine 127.0.0.1 login " << testsupport::ProftpdServer::kUser
                         << " password " << testsupport::ProftpdServer::kPassword << "\n";
    fs::permissions(Netrc, fs::perms::owner_read | fs::perms::owner_write);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(Server->port()); }
};

TFtpPeer& Peer() {
  static TFtpPeer peer;
  return peer;
}

// Between two timed sessions: the files sent go, and proftpd's master, which rests some 400 ms
// after each session ends before it takes the next, has rested, so that each session meets a
// server as ready as an upload's first one does.
void ClearHome(const TFtpPeer& peer) {
  for (const auto& entry : fs::directory_iterator(peer.Home.path())) fs::remove_all(entry.path());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

void BM_UploadPutStream(benchmark::State& state) {
  TFtpPeer& peer = Peer();
  if (!peer.Skip.empty()) return state.SkipWithError(peer.Skip.c_str());
  order::TUploadLog log;
  const order::TUploadTimings timings;
  const std::atomic<bool> abort{false};
  platform::TFileStream stream(peer.Stream, platform::TFileMode::fmOpenRead);
  uint32_t crc = 0;
  {
    std::vector<char> buffer(kBlock);
    uLong c = crc32(0, nullptr, 0);
    while (const size_t n = stream.Read(buffer.data(), buffer.size()))
      c = crc32_z(c, reinterpret_cast<const Bytef*>(buffer.data()), n);
    crc = static_cast<uint32_t>(c);
  }
  for (auto _ : state) {
    order::TOrderFtp ftp({peer.Host(), testsupport::ProftpdServer::kUser,
                          testsupport::ProftpdServer::kPassword, true},
                         "BENCH", "1", log, timings, abort);
    if (!ftp.Open(false)) return state.SkipWithError("the upload cannot connect");
    ftp.PutStream(stream, crc);
    ftp.Close();
    state.PauseTiming();
    ClearHome(peer);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kStreamSize));
}

void BM_UploadCurl(benchmark::State& state) {
  TFtpPeer& peer = Peer();
  if (!peer.Skip.empty()) return state.SkipWithError(peer.Skip.c_str());
  const std::string url = "ftp://" + peer.Host() + "/BENCH_1/stream.bin";
  std::vector<std::string> args = {"curl",
                                   "--silent",
                                   "--show-error",
                                   "--netrc-file",
                                   peer.Netrc.string(),
                                   "--ftp-create-dirs",
                                   "-T",
                                   peer.Stream.string(),
                                   "-Q",
                                   "-XCRC stream.bin",
                                   url};
  for (auto _ : state) {
    if (!bench::RunProcess(args)) return state.SkipWithError("curl failed");
    state.PauseTiming();
    ClearHome(peer);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kStreamSize));
}

BENCHMARK(BM_UploadPutStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UploadCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
PB_RATIO(upload_put_vs_curl, "BM_UploadPutStream/iterations:3/real_time",
         "BM_UploadCurl/iterations:3/real_time", 1.1);

}  // namespace
