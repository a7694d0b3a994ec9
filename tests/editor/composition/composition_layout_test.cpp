/*
 * Exercises the two passes that compose an album. LayoutAlbum spreads the chosen photos over the
 * pages, writes a small numbered copy of each into the preview folder and shows the copies in the
 * frames; LoadFullPhotos then uses the plans from that pass to put the real photos and the cover
 * pictures into the same frames. A plan's records tie the parts together: FileName is the copy,
 * FileName2 the photo and Frame the place. Further tests make file operations fail, count syncs
 * and compare the result of one worker with that of eight.
 */
#include "editor/composition/composition_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "composition_album.h"
#include "editor/composition/cover_picker.h"
#include "engine/raster/bmp_codec.h"
#include "platform/file_stream.h"
#include "support/failing_file_ops.h"
#include "support/files.h"

namespace editor {
namespace {

constexpr int kPages = 2;

class CompositionLayoutTest : public test::CompositionAlbum {
 protected:
  CompositionLayoutTest() : layout_(document_, dir_ / "temp" / "autofill") {
    // Wide, tall and square photos, so that the orientation checks meet each kind.
    const int sizes[][2] = {{600, 400}, {400, 600}, {500, 500}, {800, 300}, {300, 450}};
    for (const auto& size : sizes) {
      const std::string name = std::to_string(photos_.size()) + ".jpg";
      photos_.push_back(TChosenPhoto::Make(Photo(name, size[0], size[1]).string(), 0));
    }
    // The 800 x 300 photo gets a turn, which the quick copies must ignore and the full load must
    // apply once.
    photos_[3]->Rotation = 90;
  }

  std::filesystem::path Copy(int n) const {
    return layout_.PreviewFolder() / (std::to_string(n) + "B.bmp");
  }
  // Every record of the plans in list order.
  std::vector<const album::Timapag*> Records() const {
    // The pointers reach into the plans, so they have to be collected again after another
    // LayoutAlbum.
    std::vector<const album::Timapag*> records;
    for (const auto& plan : layout_.Plans())
      for (int k = 0; k < plan->GetImapagCount(); ++k) records.push_back(&plan->GetImapag(k));
    return records;
  }
  // Raises on a damaged file, which the checks for whole copies rely on.
  static platform::TBitmap32 ReadBmp(const std::filesystem::path& file) {
    platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
    platform::TBitmap32 bitmap;
    engine::LoadBmpFromStream(stream, bitmap);
    return bitmap;
  }

  TChosenPhotos photos_;
  // Declared after photos_ and so destroyed first, because the plans' records point to the chosen
  // photos through Source.
  TCompositionLayout layout_;
};

TEST_F(CompositionLayoutTest, TheQuickPassFillsTheAlbumFromThumbnailCopies) {
  // Made here just to plant the two files; the other tests leave the creation of the folder to
  // LayoutAlbum.
  std::filesystem::create_directories(layout_.PreviewFolder());
  // The extension is in capitals, so the clearing of old copies has to ignore case.
  testsupport::WriteFileBytes(layout_.PreviewFolder() / "old.BMP", "stale");
  testsupport::WriteFileBytes(layout_.PreviewFolder() / "keep.txt", "not a copy");
  layout_.LayoutAlbum(photos_, kPages, {});
  EXPECT_FALSE(std::filesystem::exists(layout_.PreviewFolder() / "old.BMP"));
  EXPECT_TRUE(std::filesystem::exists(layout_.PreviewFolder() / "keep.txt"));
  EXPECT_EQ(document_.GetEditablePageCount(), kPages);
  const std::vector<const album::Timapag*> records = Records();
  ASSERT_EQ(records.size(), photos_.size());
  for (size_t n = 0; n < records.size(); ++n) {
    const album::Timapag& record = *records[n];
    const auto* photo = static_cast<const TChosenPhoto*>(record.Source);
    // The copies are numbered in the order of the records, not of the photo list, which is why
    // each photo is looked up through Source.
    EXPECT_EQ(record.FileName, Copy(static_cast<int>(n)).string()) << n;
    EXPECT_EQ(record.FileName2, photo->Path) << n;
    const platform::TBitmap32 copy = ReadBmp(record.FileName);
    // The longer side is 250 whatever the orientation of the photo.
    EXPECT_EQ(std::max(copy.Width(), copy.Height()), 250) << "unrotated thumbnail " << n;
    // Photo 3 is 800 x 300 with a turn of 90. Its copy must still be wide, so the turn is not
    // drawn into the file.
    EXPECT_EQ(copy.Width() > copy.Height(), photo->IsLandscape()) << n;
    ASSERT_NE(record.Frame, nullptr) << n;
    EXPECT_EQ(SourceOf(*record.Frame), record.FileName) << n;
  }
  // Numbering starts at 0, so the first unused number is the record count; a file there would be
  // one copy too many.
  EXPECT_FALSE(std::filesystem::exists(Copy(static_cast<int>(records.size()))));
}

TEST_F(CompositionLayoutTest, TheFullLoadPutsEachPhotoIntoTheFrameTheLayoutChose) {
  layout_.LayoutAlbum(photos_, kPages, {});
  album::TBitmapShape& coverFrame = CoverFrame(100, 100);
  TCoverPicker front(document_), empty(document_);
  front.Setup(&coverFrame, 0, "", 0, nullptr);
  front.Choose(Photo("cover.jpg", 300, 200).string());
  front.RotateRight();
  // No photo is chosen for this picker, and LoadFullPhotos has to accept it beside the filled one.
  empty.Setup(&CoverFrame(50, 50), 1, "", 0, nullptr);
  std::vector<int> progress;
  layout_.LoadFullPhotos({&front, &empty}, [&](int plan) { progress.push_back(plan); });
  // The callback gets the index of each plan once and in order; two pages make two plans.
  EXPECT_EQ(progress, (std::vector<int>{0, 1}));
  for (const album::Timapag* record : Records()) {
    // The same frames showed FileName, the copy, after the quick pass; now they must lead back to
    // the photo.
    EXPECT_EQ(SourceOf(*record->Frame), record->FileName2);
    // Photo 3 alone has a Rotation of 90, so its frame records one quarter turn and the others
    // none.
    EXPECT_EQ(record->Frame->RotateHistoricCount(), record->Rotation == 90 ? 1 : 0);
  }
  EXPECT_EQ(SourceOf(coverFrame), front.File());
  EXPECT_EQ(coverFrame.RotateHistoricCount(), 1) << "the cover's turn, once";
  EXPECT_FALSE(document_.BulkUpdate());
}

TEST_F(CompositionLayoutTest, AFailedCopyLeavesNoHalfWrittenFile) {
  // The passes run on the same document and folder, so each round also starts from whatever the
  // failed one before it left behind.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    {
      const platform::TScopedFileOps scoped(failing);
      try {
        layout_.LayoutAlbum(photos_, kPages, {});
      } catch (const std::exception&) {
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(layout_.PreviewFolder()))
      EXPECT_NO_THROW(ReadBmp(entry.path())) << "write " << n << ": " << entry.path();
    if (!failing.Failed()) break;
  }
}

// Counts the syncs of files and folders below a folder.
class TSyncCounter : public platform::TFileOps {
 public:
  explicit TSyncCounter(std::filesystem::path folder) : FFolder(std::move(folder)) {}
  void Sync(int fd, const std::filesystem::path& path) override {
    // The path prefix singles out the preview folder; the album's import syncs its files elsewhere
    // and is not counted.
    if (path.string().starts_with(FFolder.string())) ++Syncs;
    // The real sync still runs, so counting does not change how the pass behaves.
    TFileOps::Sync(fd, path);
  }
  int Syncs = 0;

 private:
  std::filesystem::path FFolder;
};

// The copies are made anew on every pass: they are written whole but never synced, a wait of
// the disk for each copy that no pass can afford. (The album's own import of them is its own.)
TEST_F(CompositionLayoutTest, TheQuickPassWritesItsCopiesWithoutSyncing) {
  TSyncCounter counter(layout_.PreviewFolder());
  {
    const platform::TScopedFileOps scoped(counter);
    layout_.LayoutAlbum(photos_, kPages, {});
  }
  EXPECT_EQ(counter.Syncs, 0);
  // Doing without syncs must not cost whole files: each copy still has to load.
  for (size_t n = 0; n < photos_.size(); ++n) EXPECT_NO_THROW(ReadBmp(Copy(static_cast<int>(n))));
}

// What a composition put where: each photo frame of each page with its place, the name of the
// file it shows the photo of, whether it shows the placeholder, and its quarter turns.
std::vector<std::string> Composition(const album::TDocument& document) {
  std::vector<std::string> frames;
  for (int p = 0; p < document.GetPageCount(); ++p) {
    const album::TPage& page = *document.GetPage(p);
    for (int i = 0; i < page.GetShapeCount(); ++i) {
      const engine::TdtpShape& shape = *page.GetShapes(i);
      // Classes derived from TBitmapShape are left out, as the exact type is compared.
      if (typeid(shape) != typeid(album::TBitmapShape)) continue;
      const auto& frame = static_cast<const album::TBitmapShape&>(shape);
      const std::string shown = std::filesystem::path(frame.FileName()).filename().string();
      // The default stream precision of six significant digits makes the lines comparable as plain
      // text.
      std::ostringstream line;
      line << p << ": " << frame.DocLeft() << "," << frame.DocTop() << " " << frame.DocWidth()
           << "x" << frame.DocHeight() << " "
           << std::filesystem::path(document.SourceNameOf(shown)).filename().string()
           << (frame.GetEmpty() ? " placeholder" : "") << " turns " << frame.RotateHistoricCount();
      frames.push_back(line.str());
    }
  }
  return frames;
}

// The names of the files the album imported, in the order it imported them.
std::vector<std::string> ImportedSources(const album::TDocument& document) {
  std::vector<std::string> sources;
  for (const auto& [source, work] : document.ImageRegistry().Entries())
    sources.push_back(std::filesystem::path(source).filename().string());
  return sources;
}

// The pool's workers read the thumbnails, write the copies and import the photos; the album
// comes out as one worker makes it, pages, frames and photos, a damaged photo among them
// shown as before.
TEST_F(CompositionLayoutTest, ManyWorkersComposeTheAlbumOneWorkerComposes) {
  const int sizes[][2] = {{640, 480}, {480, 640}, {900, 300},  {300, 900},  {512, 512},
                          {700, 420}, {420, 700}, {1000, 600}, {600, 1000}, {333, 222}};
  for (const auto& size : sizes)
    photos_.push_back(TChosenPhoto::Make(
        Photo(std::to_string(photos_.size()) + ".jpg", size[0], size[1]).string(), 0));
  // A third of a valid JPEG keeps its beginning, unlike broken.jpg, which is no picture from its
  // first byte.
  const std::string good = testsupport::ReadFileBytes(photos_[0]->Path);
  testsupport::WriteFileBytes(Photos() / "truncated.jpg", good.substr(0, good.size() / 3));
  testsupport::WriteFileBytes(Photos() / "broken.jpg", "not a picture at all");
  // Both go in at index 4, so broken.jpg ends up at 4 and truncated.jpg at 5, and the photos that
  // followed move up by two. Damaged photos thus sit among good ones.
  for (const char* name : {"truncated.jpg", "broken.jpg"})
    photos_.insert(photos_.begin() + 4, TChosenPhoto::Make((Photos() / name).string(), 0));
  photos_[6]->Featured = true;
  photos_[9]->Rotation = 270;
  constexpr int kManyPages = 8;
  // The second layout gets photo objects of its own, because a pass stores thumbnails and the
  // Unreadable flag in them; shared objects would hand the results of one run to the other.
  TChosenPhotos alone;
  for (const auto& photo : photos_) {
    alone.push_back(TChosenPhoto::Make(photo->Path, photo->Rotation));
    alone.back()->Featured = photo->Featured;
  }
  album::TDocument oneDocument;
  test::MakeAlbum(oneDocument, dir_ / "alone");
  // Each layout has its own document and preview folder, so neither can clear or overwrite the
  // copies of the other. The last argument is the number of workers.
  TCompositionLayout one(oneDocument, dir_ / "temp1" / "autofill", 1);
  TCompositionLayout many(document_, dir_ / "temp8" / "autofill", 8);

  one.LayoutAlbum(alone, kManyPages, {});
  many.LayoutAlbum(photos_, kManyPages, {});
  ASSERT_EQ(document_.GetEditablePageCount(), kManyPages);
  EXPECT_EQ(Composition(document_), Composition(oneDocument));
  ASSERT_EQ(many.Plans().size(), one.Plans().size());
  for (size_t p = 0; p < one.Plans().size(); ++p) {
    ASSERT_EQ(many.Plans()[p]->GetImapagCount(), one.Plans()[p]->GetImapagCount()) << p;
    for (int k = 0; k < one.Plans()[p]->GetImapagCount(); ++k) {
      const album::Timapag& mine = many.Plans()[p]->GetImapag(k);
      const album::Timapag& theirs = one.Plans()[p]->GetImapag(k);
      EXPECT_EQ(mine.FileName2, theirs.FileName2) << p << "/" << k;
      const std::string copy = std::filesystem::path(mine.FileName).filename().string();
      EXPECT_EQ(copy, std::filesystem::path(theirs.FileName).filename().string());
      // Copies with the same number must match byte for byte, so no worker may write a photo under
      // another's number.
      EXPECT_EQ(testsupport::ReadFileBytes(mine.FileName),
                testsupport::ReadFileBytes(theirs.FileName))
          << copy;
    }
  }
  // Imported in placing order, as one load after the other imports them.
  std::vector<std::string> copies, placed;
  for (const auto& plan : many.Plans())
    for (int k = 0; k < plan->GetImapagCount(); ++k) {
      const album::Timapag* record = &plan->GetImapag(k);
      copies.push_back(std::filesystem::path(record->FileName).filename().string());
      placed.push_back(std::filesystem::path(record->FileName2).filename().string());
    }
  // The registry must follow the plans' order, even if the workers finish in another.
  EXPECT_EQ(ImportedSources(document_), copies);
  for (size_t i = 0; i < photos_.size(); ++i) {
    EXPECT_EQ(photos_[i]->Unreadable, alone[i]->Unreadable) << photos_[i]->Path;
    EXPECT_EQ(photos_[i]->HasThumbnail(), alone[i]->HasThumbnail()) << photos_[i]->Path;
  }

  // Neither cover pickers nor a progress callback are given, and LoadFullPhotos has to run without
  // them.
  one.LoadFullPhotos({}, {});
  many.LoadFullPhotos({}, {});
  const std::vector<std::string> full = Composition(document_);
  EXPECT_EQ(full, Composition(oneDocument));
  // One placeholder, not two: broken.jpg cannot be shown, while truncated.jpg still yields a
  // picture.
  EXPECT_EQ(std::ranges::count_if(full,
                                  [](const std::string& frame) {
                                    return frame.find(" placeholder") != std::string::npos;
                                  }),
            1)
      << "the photo that is no picture";
  // An exact match with the photos: the copies from the quick pass are no longer listed, while
  // broken.jpg keeps its place in the order.
  EXPECT_EQ(ImportedSources(document_), placed);
  EXPECT_EQ(ImportedSources(oneDocument), placed);
}

TEST(PhotosPerPageTest, CountsAllPhotosOverAllPages) {
  struct Case {
    int photos, pages;
    const char* text;
  };
  // The results are rounded to two decimals: 20 / 3 = 6.666... becomes 6,67 and 2 / 24 = 0.083...
  // becomes 0,08.
  const Case cases[] = {{25, 10, "2,50 imágenes por página"},
                        {20, 3, "6,67 imágenes por página"},
                        {12, 12, "1,00 imágenes por página"},
                        {2, 24, "0,08 imágenes por página"}};
  for (const Case& c : cases)
    EXPECT_EQ(TCompositionLayout::PhotosPerPageText(c.photos, c.pages), c.text) << c.text;
}

}  // namespace
}  // namespace editor
