// Saving a 100-page album with its page thumbnails, against encoding the same thumbnails with
// TurboJPEG and writing the same definition bytes; loading the definition of 100 pages with
// 1000 shapes (pictures deferred: the frames are empty) into an album, against pugixml parsing
// the same file.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 100;
constexpr int kShapesPerPage = 10;

// The folder is made on first use and stays after the run. create_directories accepts one that
// already exists, so later runs reuse it and overwrite the files.
fs::path BenchFolder() {
  static const fs::path folder = [] {
    const fs::path made = fs::temp_directory_path() / "pb_bench_persist_doc";
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

// 100 single pages, each with five photo frames and five text boxes.
std::unique_ptr<album::TDocument> HundredPageAlbum() {
  album::InitAlbum();
  auto document = std::make_unique<album::TDocument>();
  document->SetDefaultPageWidth(300);
  document->SetDefaultPageHeight(300);
  for (int page = 0; page < kPages; ++page) {
    // The document takes ownership of the page, so it is reached again through the returned index.
    const int index = document->AddPage(std::make_unique<album::TPage>());
    album::TPage& added = *document->GetPage(index);
    for (int shape = 0; shape < kShapesPerPage; ++shape) {
      std::unique_ptr<engine::TdtpShape> made;
      // Even numbers give photo frames and odd ones text boxes, five of each for the ten shapes.
      if (shape % 2 == 0)
        made = std::make_unique<album::TBitmapShape>();
      else
        made = std::make_unique<album::TMemoShape>();
      // Shapes stand side by side: x runs from 10 to 10 + 25 * 9 = 235, and a width of 20 leaves
      // gaps of 5 and ends at 255, inside the page width of 300.
      made->SetDocBounds(10.0f + 25 * shape, 20, 20, 30);
      added.AddShape(std::move(made));
    }
  }
  return document;
}

album::TDocument& SavedAlbum() {
  // One album, built on first use, serves both save benchmarks and DefinitionFile, so they all
  // work on the same pages.
  static const std::unique_ptr<album::TDocument> document = HundredPageAlbum();
  return *document;
}

void Save(album::TDocument& document, const fs::path& file, const fs::path& thumbs) {
  persist::TPersistDoc source(&document);
  source.Kind = persist::TPersists::kSave;
  source.ThumbsDir = thumbs.string();
  persist::TPersistXML target(file.string());
  // The document side is the source and drives the transfer; the XML side receives it. Kind and
  // ThumbsDir have to be set before this call.
  source.Transfer(target, source);
}

// The definition of the album, saved once per run.
const fs::path& DefinitionFile() {
  static const fs::path file = [] {
    const fs::path made = BenchFolder() / "album.def";
    Save(SavedAlbum(), made, {});
    return made;
  }();
  return file;
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_SaveAlbumWithThumbnails(benchmark::State& state) {
  album::TDocument& document = SavedAlbum();
  for (auto _ : state) {
    state.PauseTiming();
    // Each page is marked changed with the clock stopped, so every iteration starts from the same
    // state and the thumbnail work falls into the timed part. BM_SaveReference does the same to
    // stay comparable.
    for (int page = 0; page < document.GetPageCount(); ++page) document.GetPage(page)->Changed();
    state.ResumeTiming();
    Save(document, BenchFolder() / "saved.def", BenchFolder() / "thumbs");
  }
}
BENCHMARK(BM_SaveAlbumWithThumbnails)->Unit(benchmark::kMillisecond);

// The same thumbnails rendered, encoded by TurboJPEG at quality 90 and written, and the same
// definition bytes written.
void BM_SaveReference(benchmark::State& state) {
  album::TDocument& document = SavedAlbum();
  // Saved and read before the loop, so the reference is charged only for writing these bytes.
  const std::string definition = FileBytes(DefinitionFile());
  tjhandle encoder = tjInitCompress();
  for (auto _ : state) {
    state.PauseTiming();
    for (int page = 0; page < document.GetPageCount(); ++page) document.GetPage(page)->Changed();
    state.ResumeTiming();
    for (int page = 0; page < document.GetPageCount(); ++page) {
      platform::TBitmap32& thumbnail = *document.GetPage(page)->GetThumbnail();
      // With a null pointer and no flag against it, tjCompress2 allocates the output itself. Each
      // page therefore needs its own tjFree below.
      unsigned char* out = nullptr;
      unsigned long size = 0;
      // A pitch of 0 means tightly packed rows, here four bytes a pixel. A nonzero result reports
      // failure.
      if (tjCompress2(encoder, reinterpret_cast<unsigned char*>(thumbnail.Bits()),
                      thumbnail.Width(), 0, thumbnail.Height(), TJPF_BGRA, &out, &size, TJSAMP_420,
                      90, 0))
        state.SkipWithError("turbojpeg failed");
      std::ofstream(BenchFolder() / ("reference" + std::to_string(page) + ".jpg"), std::ios::binary)
          .write(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
      tjFree(out);
    }
    std::ofstream(BenchFolder() / "reference.def", std::ios::binary) << definition;
  }
  tjDestroy(encoder);
}
BENCHMARK(BM_SaveReference)->Unit(benchmark::kMillisecond);

void BM_LoadAlbum(benchmark::State& state) {
  // This call also builds the shared album when nothing has done so yet, and with it runs
  // album::InitAlbum, which this benchmark does not call itself.
  const fs::path& file = DefinitionFile();
  for (auto _ : state) {
    auto document = std::make_unique<album::TDocument>();
    persist::TPersistXML source(file.string());
    source.Kind = persist::TPersists::kOpenProject;
    persist::TPersistDoc target(document.get());
    source.Transfer(target, source);
    // Guards the figure: a load that stopped early would otherwise pass as a fast one.
    if (document->GetPageCount() != kPages) state.SkipWithError("pages missing");
    // Tearing down the 100 pages and their shapes is kept out of the load time.
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAlbum)->Unit(benchmark::kMillisecond);

void BM_LoadReference(benchmark::State& state) {
  const fs::path& file = DefinitionFile();
  for (auto _ : state) {
    // Reading the file is timed here because the album load also starts from the file on disk.
    const std::string bytes = FileBytes(file);
    pugi::xml_document tree;
    benchmark::DoNotOptimize(tree.load_buffer(bytes.data(), bytes.size()));
  }
}
BENCHMARK(BM_LoadReference)->Unit(benchmark::kMillisecond);

}  // namespace

PB_RATIO(save_album_vs_turbojpeg, "BM_SaveAlbumWithThumbnails", "BM_SaveReference", 3.0);
// The limit is wide because pugixml only builds a tree, while the load also makes 100 pages and
// 1000 shapes: a parse of 2 ms would allow 120 ms.
PB_RATIO(load_album_vs_pugixml, "BM_LoadAlbum", "BM_LoadReference", 60.0);
