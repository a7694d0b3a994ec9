#include "editor/composition/composition_layout.h"

#include <gtest/gtest.h>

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
    const int sizes[][2] = {{600, 400}, {400, 600}, {500, 500}, {800, 300}, {300, 450}};
    for (const auto& size : sizes) {
      const std::string name = std::to_string(photos_.size()) + ".jpg";
      photos_.push_back(TChosenPhoto::Make(Photo(name, size[0], size[1]).string(), 0));
    }
    photos_[3]->Rotation = 90;
  }

  std::filesystem::path Copy(int n) const {
    return layout_.PreviewFolder() / (std::to_string(n) + "B.bmp");
  }
  // Every record of the plans in list order.
  std::vector<const album::Timapag*> Records() const {
    std::vector<const album::Timapag*> records;
    for (const auto& plan : layout_.Plans())
      for (int k = 0; k < plan->GetImapagCount(); ++k) records.push_back(&plan->GetImapag(k));
    return records;
  }
  static platform::TBitmap32 ReadBmp(const std::filesystem::path& file) {
    platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
    platform::TBitmap32 bitmap;
    engine::LoadBmpFromStream(stream, bitmap);
    return bitmap;
  }

  TChosenPhotos photos_;
  TCompositionLayout layout_;
};

TEST_F(CompositionLayoutTest, TheQuickPassFillsTheAlbumFromThumbnailCopies) {
  std::filesystem::create_directories(layout_.PreviewFolder());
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
    EXPECT_EQ(record.FileName, Copy(static_cast<int>(n)).string()) << n;
    EXPECT_EQ(record.FileName2, photo->Path) << n;
    const platform::TBitmap32 copy = ReadBmp(record.FileName);
    EXPECT_EQ(std::max(copy.Width(), copy.Height()), 250) << "unrotated thumbnail " << n;
    EXPECT_EQ(copy.Width() > copy.Height(), photo->IsLandscape()) << n;
    ASSERT_NE(record.Frame, nullptr) << n;
    EXPECT_EQ(SourceOf(*record.Frame), record.FileName) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(Copy(static_cast<int>(records.size()))));
}

TEST_F(CompositionLayoutTest, TheFullLoadPutsEachPhotoIntoTheFrameTheLayoutChose) {
  layout_.LayoutAlbum(photos_, kPages, {});
  album::TBitmapShape& coverFrame = CoverFrame(100, 100);
  TCoverPicker front(document_), empty(document_);
  front.Setup(&coverFrame, 0, "", 0, nullptr);
  front.Choose(Photo("cover.jpg", 300, 200).string());
  front.RotateRight();
  empty.Setup(&CoverFrame(50, 50), 1, "", 0, nullptr);
  std::vector<int> progress;
  layout_.LoadFullPhotos({&front, &empty}, [&](int plan) { progress.push_back(plan); });
  EXPECT_EQ(progress, (std::vector<int>{0, 1}));
  for (const album::Timapag* record : Records()) {
    EXPECT_EQ(SourceOf(*record->Frame), record->FileName2);
    EXPECT_EQ(record->Frame->RotateHistoricCount(), record->Rotation == 90 ? 1 : 0);
  }
  EXPECT_EQ(SourceOf(coverFrame), front.File());
  EXPECT_EQ(coverFrame.RotateHistoricCount(), 1) << "the cover's turn, once";
  EXPECT_FALSE(document_.BulkUpdate());
}

TEST_F(CompositionLayoutTest, AFailedCopyLeavesNoHalfWrittenFile) {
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
    if (path.string().starts_with(FFolder.string())) ++Syncs;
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
  for (size_t n = 0; n < photos_.size(); ++n) EXPECT_NO_THROW(ReadBmp(Copy(static_cast<int>(n))));
}

TEST(PhotosPerPageTest, CountsAllPhotosOverAllPages) {
  struct Case {
    int photos, pages;
    const char* text;
  };
  const Case cases[] = {{25, 10, "2,50 imágenes por página"},
                        {20, 3, "6,67 imágenes por página"},
                        {12, 12, "1,00 imágenes por página"},
                        {2, 24, "0,08 imágenes por página"}};
  for (const Case& c : cases)
    EXPECT_EQ(TCompositionLayout::PhotosPerPageText(c.photos, c.pages), c.text) << c.text;
}

}  // namespace
}  // namespace editor
