/*
 * Tests the folder picker: the tiles that show a folder's pictures, and the form that ties
 * together a drive combo, a folder tree and those tiles. Choosing in the combo sets the folder and
 * tells the tree through OnSelectInTree, while a choice in the tree sets the folder and moves the
 * combo without being sent back. The tiles exist only between FormShow and FormClose, but the file
 * list outlives them. The tile tests check placement, scaling and painting on their own.
 */
#include "sources/picker/frm_select_carpeta.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "sources/sources_test_support.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

TEST(ButImaSelCarpetaTest, PlacesTilesInRowsOfTheBoxWidth) {
  struct Case {
    const char* name;
    int n, boxWidth, scrollY;
    bool ownBar;
    platform::TPoint expected;
  };
  // Tiles step by 123 across and 103 down from a margin of 3: the fifth is at 3 + 4 * 123 = 495,
  // the sixth at 3 + 103 = 106. Scrolling by 40 moves that one to 66, but only when the box has
  // its own bar.
  const Case cases[] = {
      {"first", 0, 600, 0, false, {3, 3}},
      {"fifth of five columns", 4, 600, 0, false, {495, 3}},
      {"sixth starts the second row", 5, 600, 0, false, {3, 106}},
      {"scrolled with the box's own bar", 5, 600, 40, true, {3, 66}},
      {"scroll ignored without it", 5, 600, 40, false, {3, 106}},
      {"a box narrower than a tile keeps one column", 1, 100, 0, false, {3, 106}},
  };
  for (const Case& c : cases) {
    const platform::TPoint at = TButImaSelCarpeta::Placement(c.n, c.boxWidth, c.scrollY, c.ownBar);
    EXPECT_EQ(at.X, c.expected.X) << c.name;
    EXPECT_EQ(at.Y, c.expected.Y) << c.name;
  }
}

TEST(ButImaSelCarpetaTest, FitsPicturesKeepingTheirAspect) {
  struct Case {
    const char* name;
    int width, height;
    platform::TPoint expected;
  };
  // The limit is 110 x 80. A 250 x 100 picture fills the width and gets 100 * 110 / 250 = 44 in
  // height. For 250 x 200 the width would give a height of 88, so the height rules and the width
  // becomes 100. For 220 x 81 the height is 40.5, which rounds to the even 40.
  const Case cases[] = {
      {"wide landscape takes the width", 250, 100, {110, 44}},
      {"landscape too tall for the width takes the height", 250, 200, {100, 80}},
      {"portrait takes the height", 100, 250, {32, 80}},
      {"square takes the height", 250, 250, {80, 80}},
      {"half rounds to even", 220, 81, {110, 40}},
  };
  for (const Case& c : cases) {
    const platform::TPoint size = TButImaSelCarpeta::FitSize(c.width, c.height, 110, 80);
    EXPECT_EQ(size.X, c.expected.X) << c.name;
    EXPECT_EQ(size.Y, c.expected.Y) << c.name;
  }
}

TEST(ButImaSelCarpetaTest, PaintsThePictureCentredInAFrame) {
  testsupport::TempDir dir;
  WritePicture(dir / "a.png", 200, 100, 0xFF0000FF);
  TButImaSelCarpeta tile((dir / "a.png").string());
  const platform::TBitmap32& box = tile.Paint();
  EXPECT_FALSE(tile.Failed());
  EXPECT_EQ(tile.Caption(), "a.png");
  ASSERT_EQ(box.Width(), 110);
  ASSERT_EQ(box.Height(), 80);
  // The picture spans the full width here, so a black pixel at x = 0 shows that the frame is drawn
  // over it.
  EXPECT_EQ(box.Pixel(0, 40), platform::clBlack32);
  EXPECT_EQ(box.Pixel(55, 5), TButImaSelCarpeta::kTileColour);  // above the 110 x 55 picture
  EXPECT_EQ(box.Pixel(55, 40), 0xFF0000FFu);
}

TEST(ButImaSelCarpetaTest, APictureThatCannotBeReadBecomesAWhiteSquare) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "bad.jpg", "not a picture");
  TButImaSelCarpeta tile((dir / "bad.jpg").string());
  // The file is read during the first Paint(), which still shows the plain tile; the failure is
  // known afterwards, and the next Paint() shows the white square.
  EXPECT_EQ(tile.Paint().Pixel(55, 40), TButImaSelCarpeta::kTileColour);
  EXPECT_TRUE(tile.Failed());
  EXPECT_EQ(tile.Paint().Pixel(55, 40), platform::clWhite32);
}

class FrmSelectCarpetaTest : public ::testing::Test {
 protected:
  FrmSelectCarpetaTest() {
    // The user folders are real, but the "media" drive is just a path until a test creates it.
    for (const fs::path& folder : {folders_.Documents, folders_.Pictures, folders_.Desktop})
      fs::create_directories(folder);
    picker_.OnSelectInTree = [this](const fs::path& folder) { tree_ = folder; };
  }
  void Photo(const fs::path& file, int daysAgo) {
    WritePicture(file, 8, 8);
    // Set after writing, because writing gives the file the current time.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
  }
  std::vector<std::string> TileNames() const {
    std::vector<std::string> names;
    for (const auto& tile : picker_.Tiles()) names.push_back(tile->Caption());
    return names;
  }

  testsupport::TempDir dir_;
  // The picker is built from these paths and they from dir_, so the order of the three members
  // must stay.
  TFrmSelectCarpeta::TUserFolders folders_{dir_ / "docs", dir_ / "pics", dir_ / "desk"};
  TFrmSelectCarpeta picker_{{"/", dir_.path() / "media"}, folders_};
  fs::path tree_;
};

TEST_F(FrmSelectCarpetaTest, TheComboListsTheDrivesThenTheUserFolders) {
  TspSkinDriveComboBoxEx& combo = picker_.DriveCombo();
  ASSERT_EQ(combo.Count(), 5);
  EXPECT_EQ(combo.GetCustomEntryCount(), 3);
  // Drives come first under their paths, then the three user folders under display names.
  // GetSelectedPath() still gives the real folder behind a name, as index 3 shows for the
  // pictures.
  const std::vector<std::string> expected{"/", (dir_ / "media").string(), "Mis Documentos",
                                          "Mis imágenes", "Escritorio"};
  for (int i = 0; i < combo.Count(); ++i) EXPECT_EQ(combo.ItemText(i), expected[i]) << i;
  combo.SetItemIndex(3);
  EXPECT_EQ(combo.GetSelectedPath(), folders_.Pictures.string());
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.GetSelectedPath(), (dir_ / "media").string());
}

TEST_F(FrmSelectCarpetaTest, ChoosingPicturesSelectsThatFolderAndListsItsPhotosByDate) {
  Photo(folders_.Pictures / "new.jpg", 1);
  Photo(folders_.Pictures / "old.jpg", 9);
  testsupport::WriteFileBytes(folders_.Pictures / "notes.txt", "x");
  // The form is shown first, since tiles are made only while it is visible.
  picker_.FormShow();
  picker_.DriveCombo().SetItemIndex(3);
  picker_.ComboChange();
  EXPECT_EQ(tree_, folders_.Pictures);
  EXPECT_EQ(picker_.GetFolder(), folders_.Pictures.string());
  // The older photo comes first, and notes.txt is left out because it is no picture.
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"old.jpg", "new.jpg"}));
  EXPECT_EQ(picker_.GetFileList(),
            (std::vector<std::string>{(folders_.Pictures / "old.jpg").string(),
                                      (folders_.Pictures / "new.jpg").string()}));
}

TEST_F(FrmSelectCarpetaTest, ATreeSelectionPicksTheDriveItLiesOn) {
  fs::create_directories(dir_ / "media" / "fotos");
  picker_.TreeChange(dir_ / "media" / "fotos");
  // The folder lies under both "/" and the media drive, and the deeper one must win.
  EXPECT_EQ(picker_.DriveCombo().ItemIndex(), 1);
  picker_.SetDrives({"/", "/media/other", dir_ / "media"});
  // The choice follows the drive and not its index: media moves from 1 to 2 when another drive is
  // put before it. With three drives the last user folder is then at index 5.
  EXPECT_EQ(picker_.DriveCombo().ItemIndex(), 2) << "a drive came before it";
  EXPECT_EQ(picker_.DriveCombo().ItemText(5), "Escritorio");
  picker_.TreeChange(folders_.Desktop);
  // The desktop folder lies under no drive but "/", so the combo falls back to index 0.
  EXPECT_EQ(picker_.DriveCombo().ItemIndex(), 0);
  EXPECT_TRUE(tree_.empty()) << "the tree's own change is not sent back to it";
}

TEST_F(FrmSelectCarpetaTest, TilesFollowTheFolderOnlyWhileShown) {
  Photo(folders_.Desktop / "a.jpg", 1);
  picker_.SetFolder(folders_.Desktop);
  // Setting the folder while hidden only remembers it; FormShow() then builds the tiles for it.
  EXPECT_TRUE(picker_.Tiles().empty());
  picker_.FormShow();
  EXPECT_EQ(TileNames(), std::vector<std::string>{"a.jpg"});
  picker_.FormClose();
  EXPECT_TRUE(picker_.Tiles().empty());
  EXPECT_EQ(picker_.GetFileList().size(), 1u) << "the explorer reads the list after closing";
}

TEST_F(FrmSelectCarpetaTest, MissingFoldersAreIgnored) {
  picker_.SetFolder(folders_.Documents);
  picker_.SetFolder(dir_ / "gone");
  EXPECT_EQ(picker_.GetFolder(), folders_.Documents.string());
  fs::remove(folders_.Pictures);
  // The entry stays in the combo although its folder is gone, so choosing it must leave the
  // current folder as it was.
  picker_.DriveCombo().SetItemIndex(3);
  picker_.ComboChange();
  EXPECT_EQ(picker_.GetFolder(), folders_.Documents.string());
}

TEST_F(FrmSelectCarpetaTest, ExecuteAnswersTheWindowsChoice) {
  EXPECT_FALSE(picker_.Execute()) << "no window";
  // Execute() passes on this handler's result, and with no handler set it answers false.
  picker_.OnShowModal = [] { return true; };
  EXPECT_TRUE(picker_.Execute());
}

}  // namespace
}  // namespace sources
