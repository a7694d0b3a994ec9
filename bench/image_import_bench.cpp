// Importing photos into an album's working folder: a byte copy against cp of the same file, a
// re-encoding at quality 95 against libjpeg-turbo's own decode and encode of the same picture,
// and the size read from the header against a full decode.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "bench_pictures.h"
#include "bench_process.h"
#include "foundation/images/image_files.h"
#include "packages/package.h"
#include "ratio.h"
#include "work_base_scope.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, with an album working in it.
class TImportBench {
 public:
  TImportBench() {
    std::string pattern = (fs::temp_directory_path() / "pbbench-XXXXXX").string();
    FFolder = mkdtemp(pattern.data());
    album::InitAlbum();
    packages::TPackage::SetWorkDir(FFolder / "work");
    FDocument.OpenWorkDir(album::TDocument::DefaultWorkRoot() / "album");
  }
  ~TImportBench() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(FFolder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return FFolder / name;
  }
  const fs::path& Folder() const { return FFolder; }
  album::TDocument& Document() { return FDocument; }

 private:
  // Declared first: puts the work base back after everything else is gone.
  bench::TWorkBaseScope FWorkBase;
  fs::path FFolder;
  album::TDocument FDocument;
};

// The 24 MP JPEG with a colour profile, which the import re-encodes.
std::vector<uint8_t> JpegWithProfile() {
  const std::vector<uint8_t>& jpeg = bench::Jpeg24MP();
  const std::string data =
      std::string("\xFF\xE2\x00\x30ICC_PROFILE\0\x01\x01", 18) + std::string(32, 'p');
  std::vector<uint8_t> bytes = jpeg;
  bytes.insert(bytes.begin() + 2, data.begin(), data.end());
  return bytes;
}

void Import(benchmark::State& state, const std::vector<uint8_t>& bytes, const char* name) {
  TImportBench bench;
  const std::string source = bench.Write(name, bytes).string();
  for (auto _ : state) {
    const auto image = bench.Document().ImportImageFile(source, true, true);
    state.PauseTiming();
    if (!image.ErrorText.empty()) state.SkipWithError(image.ErrorText.c_str());
    fs::remove(image.WorkingPath);
    state.ResumeTiming();
  }
}

void BM_ImportByteCopy(benchmark::State& state) { Import(state, bench::Jpeg24MP(), "plain.JPG"); }

void BM_ImportReencode95(benchmark::State& state) {
  Import(state, JpegWithProfile(), "profile.JPG");
}

// The reference of the byte copy: the cp command, which like the import leaves its copy in the
// page cache (the import's copy is put on disk by the save that stores it in the project).
void BM_CpCommand(benchmark::State& state) {
  TImportBench bench;
  const std::string source = bench.Write("plain.JPG", bench::Jpeg24MP()).string();
  const std::string target = (bench.Folder() / "copy.jpg").string();
  for (auto _ : state) {
    if (!bench::RunProcess({"/bin/cp", source, target})) state.SkipWithError("cp failed");
    state.PauseTiming();
    fs::remove(target);
    state.ResumeTiming();
  }
}

// The reference of the re-encoding: libjpeg-turbo decodes the file into one reused pixel
// buffer, encodes it at quality 95 and the bytes are written to a file. Like for like: the file
// written under a temporary name and renamed into place, as the import does (a working copy is
// not synced: the save that stores it puts it on disk).
void TurboDecodeEncode95(benchmark::State& state, bool likeForLike) {
  TImportBench bench;
  const fs::path source = bench.Write("profile.JPG", JpegWithProfile());
  const fs::path target = bench.Folder() / "encoded.jpg";
  const fs::path written = likeForLike ? bench.Folder() / ".encoded.jpg.tmp" : target;
  tjhandle decoder = tjInitDecompress();
  tjhandle encoder = tjInitCompress();
  std::vector<uint8_t> pixels(size_t(bench::kJpegWidth) * bench::kJpegHeight * 4);
  for (auto _ : state) {
    std::ifstream in(source, std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), {});
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.data(), bench::kJpegWidth, 0,
                      bench::kJpegHeight, TJPF_BGRA, 0) ||
        tjCompress2(encoder, pixels.data(), bench::kJpegWidth, 0, bench::kJpegHeight, TJPF_BGRA,
                    &out, &size, TJSAMP_420, 95, 0))
      state.SkipWithError("turbojpeg failed");
    std::ofstream(written, std::ios::binary)
        .write(reinterpret_cast<char*>(out), std::streamsize(size));
    tjFree(out);
    if (likeForLike) fs::rename(written, target);
    state.PauseTiming();
    fs::remove(target);
    state.ResumeTiming();
  }
  tjDestroy(decoder);
  tjDestroy(encoder);
}

void BM_TurboDecodeEncode95(benchmark::State& state) { TurboDecodeEncode95(state, false); }
void BM_TurboDecodeEncode95LikeForLike(benchmark::State& state) {
  TurboDecodeEncode95(state, true);
}

// The source size of an import comes from the header alone.
void BM_ImageFileSize(benchmark::State& state) {
  TImportBench bench;
  const fs::path source = bench.Write("plain.JPG", bench::Jpeg24MP());
  for (auto _ : state) {
    int width = 0, height = 0;
    foundation::GetImageFileSize(source, width, height);
    if (width != bench::kJpegWidth) state.SkipWithError("wrong width");
  }
}

// What reading the size by decoding would cost: the full decode of the same file.
void BM_TurboFullDecode(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = bench::Jpeg24MP();
  tjhandle decoder = tjInitDecompress();
  std::vector<uint8_t> pixels(size_t(bench::kJpegWidth) * bench::kJpegHeight * 4);
  for (auto _ : state)
    if (tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.data(), bench::kJpegWidth, 0,
                      bench::kJpegHeight, TJPF_BGRA, 0))
      state.SkipWithError("tjDecompress2 failed");
  tjDestroy(decoder);
}

BENCHMARK(BM_ImportByteCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportReencode95)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurboDecodeEncode95)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurboDecodeEncode95LikeForLike)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageFileSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurboFullDecode)->Unit(benchmark::kMicrosecond);

// Neither the byte copy nor cp, nor the re-encoding nor the codec, syncs its copy.
PB_RATIO(import_copy_vs_cp, "BM_ImportByteCopy/real_time", "BM_CpCommand/real_time", 1.10);
PB_RATIO(import_reencode_vs_turbo, "BM_ImportReencode95/real_time",
         "BM_TurboDecodeEncode95/real_time", 1.15);
PB_RATIO(import_reencode_vs_turbo_like_for_like, "BM_ImportReencode95/real_time",
         "BM_TurboDecodeEncode95LikeForLike/real_time", 1.15);
// Under 1 ms against a full decode of about 100 ms or more.
PB_RATIO(image_size_vs_full_decode, "BM_ImageFileSize", "BM_TurboFullDecode", 0.01);

}  // namespace
