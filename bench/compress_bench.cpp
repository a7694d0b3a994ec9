/*
 * Measures how fast a 3,000,000-byte sample passes through the block format at a given compression
 * level, and holds writing against the bare zlib or bzip2 calls. The level is the benchmark's
 * argument, and all runs share one sample built on first use. The reference cuts the data at the
 * format's own block size for that level, so the ratios show what the format adds around the
 * library. Reading is timed without a counterpart. The ratios find their runs by names ending in
 * the level, so a compared level must be registered for both writers.
 */
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "packages/container/sfs_block_file.h"
#include "packages/container/sfs_compress_buffer.h"
#include "platform/memory_stream.h"
#include "ratio.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kFileSize = 3000000;

// Photo-book project text mixed with some noise, like the files a store holds.
const Bytes& Sample() {
  static const Bytes data = [] {
    // The fixed seed yields the same bytes in every run, so timings stay comparable.
    std::mt19937 rng(42);
    const char* words[] = {"<page n=\"",  "\" layout=\"", "photo_",
                           ".jpg\" x=\"", "\"/>\n",       "spread"};
    Bytes out;
    while (out.size() < kFileSize) {
      const char* w = words[rng() % 6];
      while (*w) out.push_back(static_cast<uint8_t>(*w++));
      out.push_back(static_cast<uint8_t>('0' + rng() % 10));
    }
    // The last word can carry the loop past the limit; the excess is cut off.
    out.resize(kFileSize);
    return out;
  }();
  return data;
}

// The library call alone, block by block, with the parameters of the level.
void ReferenceCompress(uint8_t level, const Bytes& data) {
  const size_t block = packages::BlockSizeForLevel(level);
  // Both tables are indexed by level: 1, 2 and 5 select zlib levels 1, 5 and 9, while 7, 8 and 9
  // select bzip2 block sizes 2, 6 and 9. Levels 0, 3, 4 and 6 are zero in both and would hand
  // bzip2 a block size it rejects.
  const int zlibLevel[10] = {0, 1, 5, 0, 0, 9, 0, 0, 0, 0};
  const int bzipBlock[10] = {0, 0, 0, 0, 0, 0, 0, 2, 6, 9};
  // Leaves room for incompressible input, which bzip2 can enlarge by one per cent plus 600 bytes.
  Bytes packed(block + block / 100 + 1024);
  for (size_t at = 0; at < data.size(); at += block) {
    const size_t n = std::min(block, data.size() - at);
    if (zlibLevel[level] != 0) {
      // Capacity on the way in, compressed size on the way out, so it is set anew for each block.
      uLongf length = static_cast<uLongf>(packed.size());
      compress2(packed.data(), &length, data.data() + at, static_cast<uLong>(n), zlibLevel[level]);
    } else {
      unsigned length = static_cast<unsigned>(packed.size());
      BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(packed.data()), &length,
                               const_cast<char*>(reinterpret_cast<const char*>(data.data() + at)),
                               static_cast<unsigned>(n), bzipBlock[level], 0, 0);
    }
    benchmark::DoNotOptimize(packed.data());
  }
}

void BM_LibraryCompress(benchmark::State& state) {
  const auto level = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) ReferenceCompress(level, Sample());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// A whole compressed file written through the block format.
void BM_BlockFileWrite(benchmark::State& state) {
  const auto level = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    platform::TMemoryStream raw;
    packages::TSFSBlockFile file(raw, true, level);
    file.Write(Sample().data(), Sample().size());
    benchmark::DoNotOptimize(raw.Memory());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_BlockFileRead(benchmark::State& state) {
  const auto level = static_cast<uint8_t>(state.range(0));
  platform::TMemoryStream raw;
  {
    // The inner scope destroys the writer before any reader opens the same stream.
    packages::TSFSBlockFile file(raw, true, level);
    file.Write(Sample().data(), Sample().size());
  }
  Bytes out(kFileSize);
  for (auto _ : state) {
    packages::TSFSBlockFile file(raw, true);
    file.Read(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_LibraryCompress)
    ->DenseRange(1, 2)
    ->Arg(5)
    ->DenseRange(7, 9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockFileWrite)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockFileRead)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

}  // namespace

// Writing may take at most 1.10 times the library's time: 55 ms where the library needs 50.
PB_RATIO(block_write_level1_vs_zlib, "BM_BlockFileWrite/1", "BM_LibraryCompress/1", 1.10);
PB_RATIO(block_write_level2_vs_zlib, "BM_BlockFileWrite/2", "BM_LibraryCompress/2", 1.10);
PB_RATIO(block_write_level5_vs_zlib, "BM_BlockFileWrite/5", "BM_LibraryCompress/5", 1.10);
PB_RATIO(block_write_level7_vs_bzip2, "BM_BlockFileWrite/7", "BM_LibraryCompress/7", 1.10);
PB_RATIO(block_write_level8_vs_bzip2, "BM_BlockFileWrite/8", "BM_LibraryCompress/8", 1.10);
PB_RATIO(block_write_level9_vs_bzip2, "BM_BlockFileWrite/9", "BM_LibraryCompress/9", 1.10);
