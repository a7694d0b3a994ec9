// The album's working folder: its layout, the definition name, "Session.ini", "FONTS.DAT", the
// package it came from and the package temporary folder.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/failing_file_ops.h"
#include "album/shapes/clipart_shape.h"
#include "foundation/images/image_files.h"
#include "foundation/installation_fixture.h"
#include "packages/package_test_tools.h"
#include "packages/project_photo_store.h"
#include "packages/project_store_save.h"
#include "platform/file_ops.h"
#include "platform/ini_file.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::TFailingOps;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Drives one album over a working folder on the real disk and compares what it writes, reads back
// and refuses. Most state is carried by the folder itself: a test saves a file, reopens the folder
// with a new album and loads the file again. Failed saves are produced by scoped file operations
// that break one step at a time, and the file's bytes must then equal those from before. The later
// tests fill the folder from a package, delete the temporary tree above it and read pictures from
// a project store.
class WorkingFolder : public albumtest::AlbumTest {
 protected:
  WorkingFolder() { Document().OpenWorkDir(Work()); }
  fs::path Work() const { return TDocument::DefaultWorkRoot() / "~tmp~album"; }
  // A new album on the same folder; the old one leaves the folder on disk.
  void Reopen() {
    // Ownership is given up before NewDocument replaces the album; in the other order the old
    // album could take the folder along, with the files the test wants to load again.
    Document().SetOwnsWorkFolder(false);
    NewDocument();
    Document().OpenWorkDir(Work());
  }
  // The working name is dropped because the call matters for the entry it leaves in the image
  // registry.
  void Import(const std::string& source, bool unique) { Document().WorkNameFor(source, unique); }

  // As a member it is constructed before the body of the constructor runs, so the installation is
  // in place when OpenWorkDir is called.
  foundation::TestInstallation installation_;
};

TEST_F(WorkingFolder, TheFolderHoldsTheImagesThumbnailsAndTheDefinition) {
  EXPECT_EQ(Document().GetWorkDir(), Work());
  EXPECT_EQ(Document().GetImaSrcDir(), Work() / "ima_src");
  EXPECT_EQ(Document().GetThumbsDir(), Work() / "thumbs");
  EXPECT_TRUE(fs::is_directory(Work() / "ima_src"));
  EXPECT_TRUE(fs::is_directory(Work() / "thumbs"));
  EXPECT_EQ(TDocument::DefaultWorkRoot(), packages::TPackage::GetTempDir() / "nvb");

  const std::string name = TDocument::MakeTempDefName();
  // "~tmp~dd_mm_yyyy_hh_nn_ss", digits and "_" only.
  const std::string stamp = name.substr(5);
  EXPECT_EQ(name.substr(0, 5), "~tmp~");
  // Six fields hold 2 + 2 + 4 + 2 + 2 + 2 = 14 digits, and five separators bring the stamp to 19
  // characters.
  ASSERT_EQ(stamp.size(), 19u) << name;
  for (size_t i = 0; i < stamp.size(); ++i)
    EXPECT_TRUE(i == 2 || i == 5 || i == 10 || i == 13 || i == 16 ? stamp[i] == '_'
                                                                  : std::isdigit(stamp[i]))
        << name;
  Document().SetDefName(name);
  EXPECT_TRUE(Document().HasTempDefName());
  EXPECT_EQ(Document().GetDefFileName(), Work() / (name + ".def"));
  Document().SetDefName("boda");
  EXPECT_FALSE(Document().HasTempDefName());
  EXPECT_EQ(Document().GetDefFileName(), Work() / "boda.def");
}

TEST_F(WorkingFolder, PhotoFramesPointIntoTheImageFolderOfTheOpenedFolder) {
  albumtest::AddPages(Document(), {"P"});
  TPage& page = *Document().GetPage(0);
  const auto add = [&](std::unique_ptr<TBitmapShape> shape, const std::string& file) {
    albumtest::PointAt(*shape, file);
    // The reference is taken before the move, which leaves the unique_ptr empty; the shape itself
    // stays at its address, so the returned pointer still works while the page holds it.
    TBitmapShape& added = *shape;
    page.AddShape(std::move(shape));
    return &added;
  };
  TBitmapShape* windows = add(std::make_unique<TBitmapShape>(), "C:\\old\\ima_src\\{1}.jpg");
  TBitmapShape* linux = add(std::make_unique<TBitmapShape>(), "/old/ima_src/b.jpg");
  TBitmapShape* empty = add(std::make_unique<TBitmapShape>(), "");
  TBitmapShape* clipart = add(std::make_unique<TClipartShape>(), "C:\\res\\flower.png");
  // Opening a folder rewrites the names of frames already on the pages. Only the last part of a
  // name is kept, with either kind of slash as separator: "C:\old\ima_src\{1}.jpg" becomes
  // "{1}.jpg" under the new image folder. An empty name stays empty instead of turning into the
  // folder's path.
  Document().OpenWorkDir(dir_ / "opened");
  EXPECT_EQ(windows->FileName(), (dir_ / "opened" / "ima_src" / "{1}.jpg").string());
  EXPECT_EQ(linux->FileName(), (dir_ / "opened" / "ima_src" / "b.jpg").string());
  EXPECT_EQ(empty->FileName(), "");
  EXPECT_EQ(clipart->FileName(), (dir_ / "opened" / "ima_src" / "flower.png").string());
}

TEST_F(WorkingFolder, SessionIniMapsSourcesToWorkingNamesBothWays) {
  Import("/fotos/a.JPG", true);
  Import("/fotos/Río.tif", false);
  Import("C:\\fotos\\c.png", false);
  const fs::path file = Document().SaveSessionIni();
  EXPECT_EQ(file, Work() / "Session.ini");
  const platform::TIniFile ini(file, platform::TIniFile::TUpdateMode::Buffered,
                               platform::TIniFile::TNameMatch::Exact);
  EXPECT_EQ(ini.ReadSection("FILES"),
            (std::vector<std::string>{"C:\\fotos\\c.png", "/fotos/Río.tif", "/fotos/a.JPG"}))
      << "written from the last entry to the first";
  EXPECT_EQ(ini.ReadString("FILES", "/fotos/Río.tif", ""), "Río.tif");

  // A file renamed in another case is still found, and its pairs come back in import order.
  fs::rename(file, Work() / "SESSION.INI");
  Reopen();
  Document().LoadSessionIni();
  // Saving writes the entries backwards and loading turns them round again, so a, Río, c is stored
  // as c, Río, a and comes back as a, Río, c.
  const auto& entries = Document().ImageRegistry().Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].first, "/fotos/a.JPG");
  EXPECT_EQ(entries[1], (TImageRegistry::TEntry{"/fotos/Río.tif", "Río.tif"}));
  EXPECT_EQ(entries[2].second, "c.png");
  EXPECT_EQ(Document().SaveSessionIni(), Work() / "SESSION.INI") << "the file on disk is reused";

  // A missing file is no error when loading; it leaves the registry empty.
  fs::remove(Work() / "SESSION.INI");
  Reopen();
  Document().LoadSessionIni();
  EXPECT_TRUE(Document().ImageRegistry().Entries().empty());
}

TEST_F(WorkingFolder, ASessionIniThatCannotBeWrittenStaysAsItWas) {
  Import("/fotos/a.jpg", false);
  const std::string before = "[FILES]\r\n/fotos/old.jpg=old.jpg\r\n";
  for (auto step : TFailingOps::kSteps) {
    SCOPED_TRACE(step);
    // The file is put back for each step, and before the failing operations take over, so every
    // round starts from the same bytes.
    WriteFileBytes(Work() / "Session.ini", before);
    TFailingOps ops(step);
    platform::TScopedFileOps scoped(ops);
    EXPECT_THROW(Document().SaveSessionIni(), platform::EFileWriteError);
    EXPECT_EQ(ReadFileBytes(Work() / "Session.ini"), before);
  }
  // A carriage return or line feed inside a source name would break its line in the ini file, so
  // the save raises another exception type than for a failed write. Reopening first drops the
  // names of the round before and leaves the file in place.
  for (const char* broken : {"/fotos/a\r.jpg", "/fotos/b\n.jpg"}) {
    Reopen();
    Import(broken, true);
    EXPECT_THROW(Document().SaveSessionIni(), platform::EIniFileError);
    EXPECT_EQ(ReadFileBytes(Work() / "Session.ini"), before);
  }
}

TEST_F(WorkingFolder, FontsDatHoldsTheEmbeddedFontsAndSurvivesAFailedSave) {
  Document().FontManager()->AcquireFont("DejaVu Sans", 0, nullptr);
  ASSERT_EQ(Document().FontManager()->Fonts().size(), 1u);
  const fs::path file = Document().SaveFontsFile();
  EXPECT_EQ(file, Work() / "FONTS.DAT");
  EXPECT_EQ(ReadFileBytes(file).substr(0, 3), "FNT");

  const std::string before = ReadFileBytes(file);
  // A second font makes the new contents differ from the saved ones; without it, a save that did
  // replace the file could pass unnoticed.
  Document().FontManager()->AcquireFont("Liberation Serif", 0, nullptr);
  for (auto step : TFailingOps::kSteps) {
    SCOPED_TRACE(step);
    TFailingOps ops(step);
    platform::TScopedFileOps scoped(ops);
    EXPECT_THROW(Document().SaveFontsFile(), platform::EFileWriteError);
    EXPECT_EQ(ReadFileBytes(file), before);
  }

  // The file is found under another case as well. It holds one font, because the save with the
  // second one never succeeded.
  fs::rename(file, Work() / "Fonts.dat");
  Reopen();
  Document().LoadFontsFile();
  EXPECT_EQ(Document().FontManager()->Fonts().size(), 1u);

  Reopen();
  // With embedding off the existing file is neither loaded nor rewritten, and the save answers
  // with an empty path.
  Document().SetFontEmbedding(false);
  Document().LoadFontsFile();
  EXPECT_TRUE(Document().FontManager()->Fonts().empty());
  EXPECT_EQ(Document().SaveFontsFile(), fs::path());
  EXPECT_EQ(ReadFileBytes(Work() / "Fonts.dat"), before);
}

TEST_F(WorkingFolder, TheAlbumsPackageIsUnpackedIntoTheProjectWorkFolder) {
  const fs::path content = dir_ / "content";
  packages::testing::WriteTree(content, {{"ima_src/a.jpg", "A"},
                                         {"thumbs/t.jpg", "T"},
                                         {"boda.def", "<prj/>"},
                                         {"Session.ini", "[FILES]\r\n/f/a.jpg=a.jpg\r\n"}});
  const fs::path package = dir_ / "boda.nvb";
  packages::testing::ZipTool(package, content);
  Document().SetPackageFileName(package);
  EXPECT_EQ(Document().GetPackageFileName(), package);
  // The unpacked folder takes the package's name without its extension: "boda.nvb" gives "boda".
  const fs::path folder = Document().ExtractImagesFromPackage(true, false, false, {});
  EXPECT_EQ(folder, packages::TNVB::GetProjectWorkDir() / "boda");
  EXPECT_EQ(ReadFileBytes(folder / "ima_src" / "a.jpg"), "A");
  // The folder has to be opened before the session is loaded, since Session.ini is looked up in
  // the current working folder.
  Document().OpenWorkDir(folder);
  Document().LoadSessionIni();
  EXPECT_EQ(Document().SourceNameOf("a.jpg"), "/f/a.jpg");

  Document().SetPackageFileName(dir_ / "absent.nvb");
  EXPECT_THROW(Document().ExtractImagesFromPackage(true, true, false, {}), packages::EPackageError);
}

TEST_F(WorkingFolder, OnlyTheRealPackageTemporaryFolderIsDeleted) {
  const fs::path temp = packages::TPackage::GetTempDir();
  // The working folder lies below the package temporary folder, so the deletion has to remove a
  // tree with files in it, the album's own photo included.
  WriteFileBytes(Work() / "ima_src" / "a.jpg", "photo");
  TDocument::DeletePackageTempDir();
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_NO_THROW(TDocument::DeletePackageTempDir()) << "nothing to delete";

  // A temporary folder that is a link: the tree it points at is not ours.
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  WriteFileBytes(elsewhere / "keep.txt", "keep");
  // The link can take this name only because the deletion above has freed it.
  fs::create_directory_symlink(elsewhere, temp);
  try {
    TDocument::DeletePackageTempDir();
    ADD_FAILURE() << "a linked temporary folder was not refused";
  } catch (const EAlbumError& e) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after the bracket is left open.
    EXPECT_EQ(std::string(e.what()).rfind("error al borrar \"" + temp.string() + "\"(", 0), 0u);
  }
  EXPECT_EQ(ReadFileBytes(elsewhere / "keep.txt"), "keep");
  // Removing a symbolic link takes away the link alone and leaves the folder it points at.
  fs::remove(temp);
}

TEST_F(WorkingFolder, EmptyPlaceholdersReadTheirPicturesFromTheProjectStore) {
  const fs::path project = dir_ / "project";
  platform::TBitmap32 picture(60, 30);
  picture.Clear(0xFF205080u);
  // The project spells its folder in capitals while the album uses "ima_src", so the picture must
  // be found across that difference.
  fs::create_directories(project / "IMA_SRC");
  foundation::SaveBitmap32ToFile(picture, project / "IMA_SRC" / "{1}.jpg", "");
  const fs::path store = dir_ / "boda.nvc2";
  packages::TPackage package;
  packages::SaveProjectToStore(package, store, project, packages::TProjectStoreValues{}, nullptr);

  // A working file without bytes is the placeholder; its name is what links it to the picture in
  // the store.
  WriteFileBytes(Document().GetImaSrcDir() / "{1}.jpg", "");
  const fs::path placeholder = Document().GetImaSrcDir() / "{1}.jpg";
  int width = 0, height = 0;
  EXPECT_THROW(Document().GetPictureSize(placeholder, width, height), std::runtime_error)
      << "without a store the empty file is all there is";

  Document().SetPhotoStore(std::make_shared<packages::TProjectPhotoStore>(store));
  Document().GetPictureSize(placeholder, width, height);
  EXPECT_EQ(width, 60);
  EXPECT_EQ(height, 30);
  // The sizes are cleared so that the 60 below must come from the thumbnail call. It reports the
  // size of the picture, not of the thumbnail, whose longer side is 250 in both cases here: the
  // width for 60 x 30, the height for 20 x 40.
  width = height = 0;
  const auto thumbnail = Document().LoadPictureThumbnail(placeholder, width, height);
  EXPECT_EQ(thumbnail->Width(), 250);
  EXPECT_EQ(width, 60);
  platform::TBitmap32 whole;
  Document().LoadPicture(placeholder, whole, false);
  EXPECT_EQ(whole.Width(), 60);
  EXPECT_EQ(whole.Pixel(5, 5) & 0xFFFFFFu, 0x205080u);

  // A working file with its bytes is read from the disk, the store notwithstanding.
  foundation::SaveBitmap32ToFile(platform::TBitmap32(20, 40), placeholder, "");
  Document().GetPictureSize(placeholder, width, height);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(Document().LoadPictureThumbnail(placeholder, width, height)->Height(), 250);
  Document().LoadPicture(placeholder, whole, false);
  EXPECT_EQ(whole.Width(), 20);

  WriteFileBytes(Document().GetImaSrcDir() / "{2}.jpg", "");
  EXPECT_THROW(Document().GetPictureSize(Document().GetImaSrcDir() / "{2}.jpg", width, height),
               std::runtime_error)
      << "a picture the store does not hold";
}

}  // namespace
}  // namespace album
