/*
 * Saves a small project from a working folder into a single store file and checks what the store
 * then holds. Saving puts IMA_SRC into IMA_HIGHRES, keeps THUMBS under its name, places loose
 * files at the root and builds config.txt from the given values; a later save moves what it
 * replaces into folders that begin with OLD_. The remaining tests use TPackage in its two ways: on
 * a store held open between OpenStore and CloseStore, or through calls that take the store's path
 * and need no such pair.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>

#include "foundation/images/image_files.h"
#include "foundation/installation_fixture.h"
#include "packages/package.h"
#include "packages/project_photo_store.h"
#include "packages/project_store_save.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace packages {
namespace {

// Creates the parent folders too, so a test can name a file at any depth without preparing the
// way.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  testsupport::WriteFileBytes(file, bytes);
}

// Takes the whole buffer and ignores the stream's position, which matters because loaded streams
// are left at their end.
std::string Text(const platform::TMemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Splits at CRLF and checks that nothing follows the last one. For "a\r\nb" the scan stops at 3
// while the size is 4, so the check fails and "b" is not returned; an empty text gives no lines
// and passes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CRLF";
  return lines;
}

// A grey RGB PNG of the size, made by hand.
std::string TinyPng(uint32_t width, uint32_t height) {
  // PNG stores its numbers with the highest byte first.
  const auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // A chunk is the length of its data, its type, the data and a checksum. The checksum covers type
  // and data but not the length.
  const auto chunk = [&](const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(data.size()) + body +
           be32(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  };
  std::string raw;
  // Each row starts with a filter byte, 0 for none, followed by three bytes per pixel. A picture
  // of 40 by 20 gives 20 * (1 + 120) = 2420 bytes.
  for (uint32_t y = 0; y < height; ++y) raw += '\0' + std::string(width * 3, '\x80');
  std::string packed(compressBound(raw.size()), '\0');
  uLongf packedSize = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  // The buffer was made for the worst case; without the cut its unused tail would end up inside
  // the IDAT chunk.
  packed.resize(packedSize);
  // The explicit length 5 is needed because the header bytes contain zeros, at which a plain
  // literal would end. They say 8 bits per channel, RGB, and the standard compression and
  // filtering without interlacing.
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x02\0\0\0", 5)) +
         chunk("IDAT", packed) + chunk("IEND", "");
}

class PackageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures are plain text: saving copies their bytes without decoding them, so each can be
    // recognised by its content.
    Write(Work() / "IMA_SRC" / "p1.jpg", "picture one");
    Write(Work() / "IMA_SRC" / "p2.jpg", "picture two");
    Write(Work() / "THUMBS" / "t1.jpg", "thumb one");
    Write(Work() / "album.def", "<def/>");
    Write(Work() / "session.ini", "[S]\r\n");
    Write(Work() / "fonts.dat", "F");
    values_.ProductId = "P1";
    values_.Collection = "Col";
    values_.ExtendedCover = 3;
    // config.txt keeps only "classic" of this path, without folder or extension.
    values_.TemplatePackage = "/x/templates/classic.nvt";
    values_.Dir = "C:\\fotos";
    values_.Version = "4.2.0.1";
    values_.TemplateVersion = 7;
  }
  fs::path Work() const { return dir_ / "work"; }
  fs::path StoreFile() const { return dir_ / "project.nvc2"; }
  // Reads from the store file by its path on each call, so it sees what a save really wrote. An
  // absent name throws.
  std::string Read(const std::string& name, const std::string& folder = "") const {
    return Text(*TPackage::LoadStoreFileToMemory(StoreFile(), name, folder));
  }
  void Save() { SaveProjectToStore(package_, StoreFile(), Work(), values_, nullptr); }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TPackage package_;
  TProjectStoreValues values_;
};

TEST_F(PackageStoreTest, TwoSavesKeepTheHistoryInTheOldFolders) {
  Save();
  const std::vector<std::string> first = Lines(Read("config.txt"));
  ASSERT_EQ(first.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 7),
            (std::vector<std::string>{"prod=P1", "col=Col", "extended_cover=3", "nvt=classic",
                                      "dir=C:\\fotos", "version=4.2.0.1", "template_version=7"}));
  // Only the keys are compared, because these two values depend on when and by what the project
  // was first saved.
  EXPECT_EQ(first[7].rfind("project_init_date=", 0), 0u);
  EXPECT_EQ(first[8].rfind("project_init_version=", 0), 0u);
  EXPECT_EQ(Read("p1.jpg", "IMA_HIGHRES"), "picture one");
  EXPECT_EQ(Read("t1.jpg", "THUMBS"), "thumb one");
  EXPECT_EQ(Read("album.def"), "<def/>");

  // Each picture takes a different way through the second save: p2 is gone and moves to the old
  // pictures, p1 keeps its name and therefore its stored bytes, and p3 is new and gets imported.
  fs::remove(Work() / "IMA_SRC" / "p2.jpg");
  Write(Work() / "IMA_SRC" / "p1.jpg", "changed on disk");
  Write(Work() / "IMA_SRC" / "p3.jpg", "picture three");
  Write(Work() / "album.def", "<def v2/>");
  values_.Version = "4.3";
  Save();

  // The two project_init lines belong to the first save alone. They live on in the copy of that
  // config.txt under OLD_DATA.
  EXPECT_EQ(Lines(Read("config.txt")).size(), 7u);
  EXPECT_EQ(Lines(Read("config.txt"))[5], "version=4.3");
  EXPECT_EQ(Lines(Read("config.txt", "OLD_DATA")), first);
  EXPECT_EQ(Read("p2.jpg", "OLD_IMA_HIGHRES"), "picture two");
  EXPECT_EQ(TPackage::CountStoreFiles(StoreFile(), "IMA_HIGHRES", "*.*"), 2);
  EXPECT_EQ(Read("p1.jpg", "IMA_HIGHRES"), "picture one")
      << "an unchanged name is not imported again";
  EXPECT_EQ(Read("p3.jpg", "IMA_HIGHRES"), "picture three");
  EXPECT_EQ(Read("t1.jpg", "OLD_THUMBS"), "thumb one");
  EXPECT_EQ(Read("album.def"), "<def v2/>");
  EXPECT_EQ(Read("album.def", "OLD_DATA"), "<def/>");
  // Even a loose file that did not change is moved to OLD_DATA and stored anew.
  EXPECT_EQ(Read("session.ini", "OLD_DATA"), "[S]\r\n");
}

TEST_F(PackageStoreTest, SaveFromAMissingWorkingFolderLeavesTheStoreAsItWas) {
  Save();
  const std::string before = testsupport::ReadFileBytes(StoreFile());
  fs::remove_all(Work());
  // The save must fail before it moves anything into the old folders, or the comparison of the
  // whole file would show it.
  EXPECT_THROW(Save(), EPackageError);
  EXPECT_EQ(testsupport::ReadFileBytes(StoreFile()), before);
  fs::remove(StoreFile());
  EXPECT_THROW(Save(), EPackageError);
  // Without a store to begin with, the failed save must not leave a new one behind either.
  EXPECT_FALSE(fs::exists(StoreFile()));
}

TEST_F(PackageStoreTest, PhotosRenamedOnlyInCaseStayInThePictures) {
  Write(Work() / "IMA_SRC" / "\xC3\xA9t\xC3\xA9.jpg", "summer");  // "été.jpg"
  Save();
  // If names were compared exactly, a photo renamed like this would count as removed and a new one
  // as added. The accented name shows that the folding goes beyond ASCII.
  fs::rename(Work() / "IMA_SRC" / "p1.jpg", Work() / "IMA_SRC" / "P1.JPG");
  fs::rename(Work() / "IMA_SRC" / "\xC3\xA9t\xC3\xA9.jpg",
             Work() / "IMA_SRC" / "\xC3\x89T\xC3\x89.JPG");  // "ÉTÉ.JPG"
  // A photo that is really removed has to go to the old pictures all the same, so the count there
  // is exactly one.
  fs::remove(Work() / "IMA_SRC" / "p2.jpg");
  Save();
  EXPECT_EQ(TPackage::CountStoreFiles(StoreFile(), "OLD_IMA_HIGHRES", "*.*"), 1);
  EXPECT_EQ(Read("p2.jpg", "OLD_IMA_HIGHRES"), "picture two");
  EXPECT_EQ(Read("p1.jpg", "IMA_HIGHRES"), "picture one");
  EXPECT_EQ(Read("\xC3\xA9t\xC3\xA9.jpg", "IMA_HIGHRES"), "summer");
}

TEST_F(PackageStoreTest, OpenStoreListsRootFilesAndFirstLevelFolders) {
  Save();
  auto list = package_.OpenStore(StoreFile(), "P", "C", 0, "t.nvt", "", "1", 1);
  std::vector<std::pair<std::string, std::string>> seen;
  // The names are copied out first because CloseStore takes the list back.
  for (const auto& info : list) seen.emplace_back(info->Folder, info->Name);
  package_.CloseStore(list);
  const auto has = [&](const std::string& folder, const std::string& name) {
    // Exactly one, so an entry listed twice fails as well.
    return std::count(seen.begin(), seen.end(), std::make_pair(folder, name)) == 1;
  };
  EXPECT_TRUE(has("", "config.txt"));
  EXPECT_TRUE(has("", "album.def"));
  EXPECT_TRUE(has("IMA_HIGHRES", "p1.jpg"));
  EXPECT_TRUE(has("IMA_HIGHRES", "p2.jpg"));
  EXPECT_TRUE(has("THUMBS", "t1.jpg"));
  // Nothing has been moved yet after a single save, so the old folder has no entry.
  EXPECT_FALSE(has("OLD_DATA", "config.txt"));
  EXPECT_FALSE(has("IMA_SRC", "p1.jpg"));
  EXPECT_EQ(TPackage::CountStoreFiles(StoreFile(), "", "IMA_SRC"), 0) << "no stray folder";
}

TEST_F(PackageStoreTest, OpenStoreOperationsAnswers) {
  // No store exists at this point: opening creates it together with its config.txt, which is found
  // below.
  auto list = package_.OpenStore(StoreFile(), "P", "C", 0, "t.nvt", "", "1", 1);
  // True means that nothing went wrong, not that something was done: adding from a folder without
  // files and renaming a folder that is absent both answer true.
  EXPECT_TRUE(package_.AddFilesSFDS(Work() / "nothing" / "*.*", "EMPTY", true));
  EXPECT_TRUE(package_.RemovefilesSFDS(Work() / "IMA_SRC" / "*.*", "EMPTY", "OLD_EMPTY"));
  EXPECT_TRUE(package_.StoreFileExists("config.txt"));
  EXPECT_FALSE(package_.StoreFileExists("*.def"));
  EXPECT_FALSE(package_.MoveStoreFileToFolder("*.def", "OLD_DATA"));
  EXPECT_TRUE(package_.DeleteDirSFDS(""));
  EXPECT_TRUE(package_.RenameStoreFolder("MISSING", "MADE"));
  EXPECT_TRUE(package_.RenameStoreFolder("MADE", "RENAMED"));
  EXPECT_TRUE(package_.DeleteDirSFDS("RENAMED"));
  package_.CloseStore(list);
  // The object works on a store only between OpenStore and CloseStore; afterwards its operations
  // throw.
  EXPECT_THROW(package_.StoreFileExists("x"), EPackageError);
}

TEST_F(PackageStoreTest, StandAloneOperations) {
  Save();
  platform::TMemoryStream untouched;
  // ReadStoreFile leaves the stream as it was when the name is absent, whereas
  // LoadStoreFileToMemory throws for the same name.
  TPackage::ReadStoreFile(StoreFile(), "missing.txt", "", untouched);
  EXPECT_EQ(untouched.Size(), 0);
  TPackage::ReadStoreFile(StoreFile(), "p1.jpg", "IMA_HIGHRES", untouched);
  EXPECT_EQ(Text(untouched), "picture one");
  EXPECT_ANY_THROW(TPackage::LoadStoreFileToMemory(StoreFile(), "missing.txt", ""));
  const auto loaded = TPackage::LoadStoreFileToMemory(StoreFile(), "p1.jpg", "IMA_HIGHRES");
  EXPECT_EQ(loaded->Position(), loaded->Size()) << "the stream is left at its end";

  // The mask chooses the files and the new extension comes with its dot; p2.jpg becomes p2.png.
  TPackage::ChangeStoreFileExt(StoreFile(), "IMA_HIGHRES", "p2.*", ".png");
  EXPECT_EQ(TPackage::CountStoreFiles(StoreFile(), "IMA_HIGHRES", "*.png"), 1);
  TPackage::DeleteStoreFile(StoreFile(), "IMA_HIGHRES", "*.png");
  EXPECT_EQ(TPackage::CountStoreFiles(StoreFile(), "IMA_HIGHRES", "*.*"), 1);
  // A mask without matches is no error.
  TPackage::DeleteStoreFile(StoreFile(), "IMA_HIGHRES", "*.none");

  package_.ExportStoreFiles(StoreFile(), "\\IMA_HIGHRES\\*.*", dir_ / "export");
  EXPECT_EQ(testsupport::ReadFileBytes(dir_ / "export" / "p1.jpg"), "picture one");

  // Placeholders are empty files that carry the names of the stored pictures, so a picture can
  // later be found in the store through the name of its placeholder.
  package_.CreatePlaceholderFiles(StoreFile(), "IMA_HIGHRES", dir_ / "holders");
  EXPECT_EQ(fs::file_size(dir_ / "holders" / "p1.jpg"), 0u);

  int width = -1, height = -1;
  // No such file was written, and a PNG then gets the size 100 by 100. Starting from -1 shows that
  // both values were set.
  TPackage::GetImageSize(dir_ / "photo.PNG", StoreFile(), width, height);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 100);
  TPackage::GetImageSize("", StoreFile(), width, height);
  EXPECT_EQ(width, 0);
}

TEST_F(PackageStoreTest, PlaceholderThumbnailAndSizeComeFromTheStore) {
  Write(Work() / "IMA_SRC" / "pic.jpg", TinyPng(40, 20));  // decoded by content, not by name
  Save();
  Write(dir_ / "holders" / "pic.jpg", "");
  int width = 0, height = 0;
  const auto thumbnail =
      TPackage::LoadThumbnail(dir_ / "holders" / "pic.jpg", StoreFile(), width, height);
  // The numbers handed back are the size of the stored picture, 40 by 20, not that of the
  // thumbnail, which is 250 wide. The placeholder is empty, so they can only come from the store.
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 20);
  EXPECT_EQ(thumbnail->Width(), 250);
  TPackage::GetImageSize(dir_ / "holders" / "pic.jpg", StoreFile(), width, height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 20);
}

TEST_F(PackageStoreTest, ThePhotoSeamReadsThePicturesOfTheStoreByTheirPath) {
  Save();
  TProjectPhotoStore store(StoreFile());
  const auto text = [](const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  // Only the file name of the placeholder counts; its folder on disk is dropped and the store's
  // folder put in front.
  EXPECT_EQ(TProjectPhotoStore::HighResPath(dir_ / "holders" / "p1.jpg"), "IMA_HIGHRES\\p1.jpg");
  EXPECT_EQ(text(store.ReadFile("IMA_HIGHRES\\p1.jpg")), "picture one");
  // Either separator is accepted, and a path without a folder means the root of the store.
  EXPECT_EQ(text(store.ReadFile("IMA_HIGHRES/p2.jpg")), "picture two");
  EXPECT_EQ(text(store.ReadFile("album.def")), "<def/>");
  EXPECT_THROW(store.ReadFile("IMA_HIGHRES\\p9.jpg"), std::runtime_error);
  int width = 0, height = 0;
  // The file is found here but cannot be decoded, which gives EImageFile; an absent name already
  // fails in ReadFile.
  EXPECT_THROW(foundation::LoadStoreThumbnail32(store, "IMA_HIGHRES\\p1.jpg", width, height),
               foundation::EImageFile)
      << "stored bytes that are no picture";
}

TEST_F(PackageStoreTest, RepairStoreKeepsAnIntactStoreReadable) {
  Save();
  std::vector<std::string> log;
  int progressCalls = 0;
  EXPECT_TRUE(TPackage::RepairStore(StoreFile(), log, [&](bool&, double) { ++progressCalls; }));
  EXPECT_GT(progressCalls, 0);
  EXPECT_EQ(Read("p1.jpg", "IMA_HIGHRES"), "picture one");
  EXPECT_EQ(Lines(Read("config.txt")).size(), 9u);
}

TEST_F(PackageStoreTest, KeepNewestStoreFileLeavesOnlyTheNewest) {
  const auto now = fs::file_time_type::clock::now();
  const std::vector<std::pair<std::string, int>> defs = {{"b.def", 1}, {"c.def", 3}, {"a.def", 2}};
  for (const auto& [name, hours] : defs) {
    Write(dir_ / "defs" / name, name);
    // Set after writing, since writing renews the time. The number counts days: b is one day old,
    // a two and c three, so the newest is neither first nor last by name.
    fs::last_write_time(dir_ / "defs" / name, now - std::chrono::hours(24 * hours));
  }
  auto list = package_.OpenStore(StoreFile(), "P", "C", 0, "t.nvt", "", "1", 1);
  // The import has to carry the file times into the store, as the choice of the newest is made
  // there.
  package_.AddFilesSFDS(dir_ / "defs" / "*.def", "", true);
  package_.CloseStore(list);
  TPackage::KeepNewestStoreFile(StoreFile(), "", "*.def");
  EXPECT_EQ(TPackage::CountStoreFiles(StoreFile(), "", "*.def"), 1);
  // Each file holds its own name, so the content also proves which one was kept.
  EXPECT_EQ(Read("b.def"), "b.def");
}

}  // namespace
}  // namespace packages
