/*
 * Drives project packages through opening, saving and restoring in both of their forms, the old
 * zip (.nvc) and the store (.nvc2), and reads the outcome back from disk. The fixture builds its
 * inputs in a temporary directory: OldProject zips a small tree, while SaveWork fills a work
 * folder and saves it into one fixed store path. A second SaveWork therefore works on the store
 * the first one left, which is how the tests about old data get their history. Results come back
 * through the public fields of TNVC, through out parameters, or as text read straight from the
 * store.
 */
#include "packages/project_package.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../foundation/installation_fixture.h"
#include "package_test_tools.h"
#include "packages/project_store_save.h"
#include "platform/memory_stream.h"
#include "platform/stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using testing::WriteTree;
using testing::ZipTool;

// Built from the iterator range, so zero bytes in the content stay in the string.
std::string Text(const platform::TMemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// A main thumbnail that breaks off the save once the thumbnails were replaced.
class TBrokenStream : public platform::TStream {
 public:
  size_t Read(void*, size_t) override { throw EPackageError("interrupted"); }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t, platform::TSeekOrigin) override { return 0; }
  // A size above zero makes the stream look filled, so a save that goes on to read it meets the
  // exception in Read.
  int64_t Size() override { return 10; }
};

class ProjectPackage : public ::testing::Test {
 protected:
  // The work directory is set through a static call and so is not tied to one fixture object; each
  // test points it at its own temporary directory.
  ProjectPackage() { TPackage::SetWorkDir(dir_.path() / "work"); }

  // The product id and the collection travel as file names: PROD-1.ref gives PROD-1 and the empty
  // COL-9.col gives COL-9. Without withRef the zip carries no product id.
  fs::path OldProject(bool withRef) {
    const fs::path content = dir_.path() / "old";
    WriteTree(content, {{"classic.nvt", "t"},
                        {"album.nvb", "r"},
                        {"COL-9.col", ""},
                        {"current_dir.dir", "/home/ana/fotos\r\n/elsewhere\r\n"},
                        {"thumbs/p1.jpg", "th"}});
    if (withRef) WriteTree(content, {{"PROD-1.ref", ""}});
    const fs::path package = dir_.path() / "project.nvc";
    ZipTool(package, content);
    return package;
  }
  fs::path Store() const { return dir_.path() / "project.nvc2"; }
  fs::path Work() const { return dir_.path() / "save"; }
  // The contents tell the saves apart: version goes into the texts, and a picture's bytes are its
  // own name, so b.jpg holds "b.jpg". The folder is wiped first, otherwise the picture of an
  // earlier call would be saved again. A mainThumb that throws when read lets a test break the
  // save off.
  void SaveWork(const std::string& version, const std::string& picture,
                platform::TStream* mainThumb = nullptr) {
    fs::remove_all(Work());
    WriteTree(Work(), {{"IMA_SRC/" + picture, picture},
                       {"THUMBS/t.jpg", "thumb " + version},
                       {"album.def", "<def " + version + "/>"},
                       {"session.ini", "[" + version + "]"},
                       {"fonts.dat", "F"}});
    TProjectStoreValues values;
    values.ProductId = "P1";
    values.Collection = "Col";
    values.ExtendedCover = 2;
    // Given as a full path, the template comes back from the store as the bare name tpl1.nvt.
    values.TemplatePackage = "/t/tpl1.nvt";
    values.Dir = "/home/ana";
    values.TemplateVersion = 5;
    SaveProjectToStore(package_, Store(), Work(), values, mainThumb);
  }
  std::string StoreText(const std::string& name, const std::string& folder = "") {
    return Text(*TPackage::LoadStoreFileToMemory(Store(), name, folder));
  }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TPackage package_;
  TNVC nvc_;
};

TEST_F(ProjectPackage, AnOldZipGivesItsProductCollectionAndFolder) {
  const fs::path package = OldProject(true);
  const fs::path destination = dir_.path() / "unpacked";
  int32_t result = -1;
  nvc_.UnpackProject(package, destination, result, false);
  EXPECT_EQ(result, kZipOk);
  EXPECT_EQ(nvc_.ProductId, "PROD-1");
  EXPECT_EQ(nvc_.Collection, "COL-9");
  // Only the first of the two lines in current_dir.dir counts, without its carriage return.
  EXPECT_EQ(nvc_.Dir, "/home/ana/fotos");
  EXPECT_EQ(nvc_.TemplatePackage, destination / "classic.nvt");
  EXPECT_EQ(nvc_.ResourcePackage, destination / "album.nvb");
  EXPECT_EQ(nvc_.PackageFile, package);

  // A new object, so no value can be left over from UnpackProject. The scan yields the bare entry
  // name, while unpacking yields a path below the destination.
  TNVC scanned;
  scanned.ScanZipEntries(package);
  EXPECT_EQ(scanned.ProductId, "PROD-1");
  EXPECT_EQ(scanned.Collection, "COL-9");
  EXPECT_EQ(scanned.TemplatePackage, "classic.nvt");
  EXPECT_EQ(TNVC::GetTemplateFileName(package), "classic.nvt");

  fs::path thumbs;
  nvc_.UnpackThumbs(package, thumbs);
  EXPECT_EQ(testsupport::ReadFileBytes(thumbs / "p1.jpg"), "th");
}

TEST_F(ProjectPackage, AnOldZipWithoutProductIdIsRefused) {
  const fs::path package = OldProject(false);
  int32_t result = 0;
  try {
    nvc_.UnpackProject(package, dir_.path() / "unpacked", result, false);
    FAIL() << "no error";
  } catch (const EPackageError& error) {
    // rfind limited to position 0 is a prefix test; what follows the opening quote is left
    // unchecked.
    EXPECT_EQ(std::string(error.what()).rfind("unpack2:no existe el fichero \"", 0), 0u);
  }
}

TEST_F(ProjectPackage, ExtensionsCompareExactlyWhenUnpacking) {
  const fs::path upper = dir_.path() / "PROJECT.NVC";
  fs::copy_file(OldProject(true), upper);
  EXPECT_TRUE(TNVC::IsExt(".NVC"));
  int32_t result = 7;
  // IsExt ignores case, but UnpackProject does not treat .NVC as the old zip form: it throws
  // before result is written, so the 7 stays.
  EXPECT_ANY_THROW(nvc_.UnpackProject(upper, dir_.path() / "u", result, false));  // a store?
  EXPECT_EQ(result, 7);

  testsupport::WriteFileBytes(dir_.path() / "broken.nvb2", "not an archive");
  nvc_.ProductId = "kept";
  // The package is noted in ResourcePackage even though its content is no archive: the call does
  // not throw, changes result from 7 to -1 and leaves ProductId alone.
  nvc_.UnpackProject(dir_.path() / "broken.nvb2", dir_.path() / "b", result, false);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(nvc_.ProductId, "kept");
  EXPECT_EQ(nvc_.ResourcePackage, dir_.path() / "broken.nvb2");
}

TEST_F(ProjectPackage, AStoreGivesItsConfigAndFiles) {
  SaveWork("v1", "a.jpg");
  EXPECT_FALSE(TNVC::HasOldData(Store()));
  const fs::path destination = dir_.path() / "opened";
  int32_t result = 7;
  nvc_.UnpackProject(Store(), destination, result, true);
  // Opening a store reports nothing through result, so callers must not read a success code from
  // it.
  EXPECT_EQ(result, 7);
  EXPECT_EQ(nvc_.ProductId, "P1");
  EXPECT_EQ(nvc_.Collection, "Col");
  EXPECT_EQ(nvc_.ExtendedCover, 2);
  EXPECT_EQ(nvc_.TemplatePackage, "tpl1.nvt");
  EXPECT_EQ(nvc_.Dir, "/home/ana");
  EXPECT_EQ(TNVC::ReadTemplateVersion(Store()), 5);
  EXPECT_EQ(TNVC::GetTemplateFileName(Store()), "tpl1.nvt");
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "album.def"), "<def v1/>");
  // Five bytes were saved for a.jpg, yet this call, with its last argument true, leaves an empty
  // file of that name.
  EXPECT_EQ(fs::file_size(destination / "IMA_SRC" / "a.jpg"), 0u);
  // A missing file gives "?" instead of an exception.
  EXPECT_EQ(TNVC::GetTemplateFileName(dir_.path() / "absent.nvc2"), "?");
}

// What opening a store writes: the pictures and the root files, no history.
TEST_F(ProjectPackage, OpeningAStoreSavedTwiceWritesOnlyItsCurrentFiles) {
  SaveWork("v1", "a.jpg");
  SaveWork("v2", "b.jpg");
  const fs::path destination = dir_.path() / "opened";
  int32_t result = 0;
  nvc_.UnpackProject(Store(), destination, result, false);
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(destination))
    written.push_back(fs::relative(entry.path(), destination).generic_string());
  // Directory iteration has no fixed order, so the list is sorted before comparing; upper case
  // names then come first. The list must hold neither a.jpg from the first save nor THUMBS.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"IMA_SRC", "IMA_SRC/b.jpg", "album.def", "fonts.dat",
                                               "session.ini"}));
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "album.def"), "<def v2/>");
}

TEST_F(ProjectPackage, RestoreOldDataGivesBackThePreviousSave) {
  SaveWork("v1", "a.jpg");
  SaveWork("v2", "b.jpg");
  ASSERT_TRUE(TNVC::HasOldData(Store()));
  TNVC::RestoreOldData(Store());
  EXPECT_EQ(StoreText("album.def"), "<def v1/>");
  EXPECT_EQ(StoreText("session.ini"), "[v1]");
  EXPECT_EQ(StoreText("t.jpg", "THUMBS"), "thumb v1");
  // Pictures saved from IMA_SRC are found in the store under IMA_HIGHRES. The second save had no
  // a.jpg in its work folder, so the picture has to survive that save for the restore to work.
  EXPECT_EQ(StoreText("a.jpg", "IMA_HIGHRES"), "a.jpg");
  // Restoring uses the old data up: there is no second step back.
  EXPECT_FALSE(TNVC::HasOldData(Store()));
}

TEST_F(ProjectPackage, AnInterruptedSaveWithoutOldDefinitionKeepsTheCurrentOne) {
  SaveWork("v1", "a.jpg");
  TBrokenStream broken;
  EXPECT_ANY_THROW(SaveWork("v2", "b.jpg", &broken));
  // Only one save was ever finished, so album.def is still the v1 text and no older definition
  // exists. Restoring has to bring back the v1 thumbnail without dropping that definition for want
  // of an old one.
  TNVC::RestoreOldData(Store());
  EXPECT_EQ(StoreText("album.def"), "<def v1/>");
  EXPECT_EQ(StoreText("t.jpg", "THUMBS"), "thumb v1");
  EXPECT_EQ(StoreText("a.jpg", "IMA_HIGHRES"), "a.jpg");
}

TEST_F(ProjectPackage, FillEmptyImagesTakesOnlyWhatTheOtherStoreHas) {
  const fs::path other = dir_.path() / "other.nvc2";
  SaveWork("v1", "a.jpg");
  // Moving the store away frees its path, so the next save starts a new store instead of adding
  // history to this one.
  fs::rename(Store(), other);
  fs::remove_all(Work());
  // The two empty pictures are the gaps to fill. The other store holds a.jpg alone, so a.jpg gets
  // its five bytes and c.jpg stays empty.
  WriteTree(Work(), {{"IMA_SRC/a.jpg", ""}, {"IMA_SRC/c.jpg", ""}, {"album.def", "<def/>"}});
  SaveProjectToStore(package_, Store(), Work(), TProjectStoreValues{}, nullptr);
  const fs::path temp = dir_.path() / "temp";
  fs::create_directories(temp);
  TNVC::FillEmptyImages(Store(), other, temp);
  EXPECT_EQ(StoreText("a.jpg", "IMA_HIGHRES"), "a.jpg");
  EXPECT_EQ(StoreText("c.jpg", "IMA_HIGHRES"), "");
  // Filling replaces the content of an entry and adds none: still a.jpg and c.jpg.
  EXPECT_EQ(TPackage::CountStoreFiles(Store(), "IMA_HIGHRES", "*.*"), 2);
  EXPECT_TRUE(fs::is_empty(temp));
}

}  // namespace
}  // namespace packages
