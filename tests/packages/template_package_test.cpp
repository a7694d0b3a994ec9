/*
 * Checks how TNVT unpacks a template package into a cache folder, reads values from its info.txt
 * and packs it again. The fixture builds real zip files in a temporary folder, and the tests
 * unpack them into Cache() and look at the files and at the public fields Unpack fills. The static
 * Read functions work on a package without unpacking it first. An existing cache folder is taken
 * as it stands, so tests of real unpacking need it to be absent.
 */
#include "packages/template_package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../foundation/installation_fixture.h"
#include "package_test_tools.h"
#include "packages/template_index.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::WriteTree;
using testing::ZipNames;
using testing::ZipTool;
using testsupport::ReadFileBytes;

class TemplatePackage : public ::testing::Test {
 protected:
  // A template with its resource package (pictures under the earlier "low/" name), zipped as
  // "<dir>/album.nvt" and wrapped in "<dir>/album.nvt2".
  void MakeTemplate(const std::string& info) {
    const fs::path resources = dir_.path() / "resources";
    WriteTree(resources, {{"low/a.jpg", "A"}, {"low/b.jpg", "B"}, {"album.def", "<album/>"}});
    const fs::path content = dir_.path() / "content";
    WriteTree(content, {{"info.txt", info},
                        {"plantilles/t1.nvb", "t"},
                        {"tapes/c.jpg", "c"},
                        {"fondos/f.jpg", "f"}});
    // The resource package goes into the content folder before that folder is zipped, otherwise
    // the template would lack it.
    ZipTool(content / "album.nvb", resources);
    ZipTool(Nvt(), content);
    const fs::path outer = dir_.path() / "outer";
    fs::create_directories(outer);
    // copy_file throws when the target exists, so MakeTemplate can run once per test.
    fs::copy_file(Nvt(), outer / "album.nvt");
    ZipTool(Nvt2(), outer);
  }
  fs::path Nvt() const { return dir_.path() / "album.nvt"; }
  fs::path Nvt2() const { return dir_.path() / "album.nvt2"; }
  // Only names the folder; Unpack creates it.
  fs::path Cache() const { return dir_.path() / "TEMPLATES" / "album"; }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  // Declared last and so destroyed first, while the temporary folder and the installation still
  // exist.
  TNVT nvt_;
};

TEST_F(TemplatePackage, Nvt2UnpacksToTheCacheLayout) {
  MakeTemplate("id=T-17\r\nversion=7\r\n");
  int32_t result = -1;
  nvt_.Unpack(Nvt2(), Cache(), result);
  EXPECT_EQ(result, kZipOk);
  EXPECT_EQ(ReadFileBytes(Cache() / "info.txt"), "id=T-17\r\nversion=7\r\n");
  EXPECT_EQ(ReadFileBytes(Cache() / "tapes" / "c.jpg"), "c");
  EXPECT_TRUE(fs::is_regular_file(Cache() / "album.nvt"));  // the inner package stays
  EXPECT_EQ(nvt_.UnpackedFolder, Cache());
  EXPECT_EQ(nvt_.ResourcePackage, Cache() / "album.nvb");
  EXPECT_EQ(nvt_.GetTemplatesDir(), Cache() / "plantilles");
  // Unpacking also rewrites the resource package: the pictures zipped under "low/" are now under
  // "ima_src/".
  EXPECT_THAT(ZipNames(nvt_.ResourcePackage),
              ElementsAre("album.def", "ima_src/", "ima_src/a.jpg", "ima_src/b.jpg"));
  ASSERT_NE(nvt_.Index, nullptr);
  EXPECT_EQ(TNVT::ReadFolderId(Cache()), "T-17");
  EXPECT_EQ(TNVT::ReadPackageId(Nvt()), "T-17");
  EXPECT_EQ(TNVT::ReadPackageVersion(Nvt()), 7);
}

TEST_F(TemplatePackage, AnExistingCacheIsTakenUnchanged) {
  MakeTemplate("id=T\r\n");
  int32_t result = -1;
  nvt_.Unpack(Nvt(), Cache(), result);
  // Serves as a marker: unpacking again would bring the file back.
  fs::remove(Cache() / "info.txt");
  const std::shared_ptr<TIndex> index = nvt_.Index;
  result = -1;
  nvt_.Unpack(Nvt(), Cache(), result);
  // With the cache taken over, result is not written at all, so a caller keeps whatever value it
  // put in.
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(fs::exists(Cache() / "info.txt"));
  EXPECT_EQ(nvt_.Index, index);
  // A missing info.txt gives an empty id instead of an error.
  EXPECT_EQ(TNVT::ReadFolderId(Cache()), "");
}

TEST_F(TemplatePackage, AFailedUnpackingLeavesNoCache) {
  testsupport::WriteFileBytes(Nvt(), "not a zip");
  int32_t result = 0;
  EXPECT_ANY_THROW(nvt_.Unpack(Nvt(), Cache(), result));
  // A half-made folder must not remain, because the next Unpack would take it for a finished
  // cache.
  EXPECT_FALSE(fs::exists(Cache()));
}

TEST_F(TemplatePackage, ACacheWithoutResourcePackageIsRefused) {
  // The empty folder counts as an existing cache, so the error is about the missing *.nvb in it,
  // even though the package itself was never made.
  fs::create_directories(Cache());
  int32_t result = 0;
  try {
    nvt_.Unpack(Nvt(), Cache(), result);
    FAIL() << "no error";
  } catch (const EPackageError& error) {
    EXPECT_EQ(std::string(error.what()),
              "nvt:unpack:no existe el fichero \"" + (Cache() / "*.nvb").string() + "\"");
  }
}

TEST_F(TemplatePackage, InfoValuesFollowTheirLinesAndConversions) {
  // Repeated keys differ: the first id wins, but the last extracover_perpage does. A version is
  // read up to its first non-digit, so "12abc" gives 12.
  MakeTemplate(
      "id=first\r\nid=second\r\nversion=12abc\r\nextracover_perpage=0.5\r\n"
      "extracover_perpage=1.25\r\nbase_pagenum=24\r\nbase_cover_width=300.5\r\n");
  int32_t basePage = -1;
  float coverWidth = -1;
  EXPECT_FLOAT_EQ(TNVT::ReadCoverParams(Nvt(), basePage, coverWidth), 1.25f);
  EXPECT_EQ(basePage, 24);
  EXPECT_FLOAT_EQ(coverWidth, 300.5f);
  EXPECT_EQ(TNVT::ReadPackageId(Nvt()), "first");
  EXPECT_EQ(TNVT::ReadPackageVersion(Nvt()), 12);
}

TEST_F(TemplatePackage, CoverParamsThatAreNoNumbers) {
  // Each value fails in its own way: "1,5" gives 0, "7x" gives its leading 7, and "wide" leaves
  // the caller's -1 in place. The absent version reads as 0.
  MakeTemplate("extracover_perpage=1,5\r\nbase_pagenum=7x\r\nbase_cover_width=wide\r\n");
  int32_t basePage = -1;
  float coverWidth = -1;
  EXPECT_EQ(TNVT::ReadCoverParams(Nvt(), basePage, coverWidth), 0.0f);  // "C" locale: point
  EXPECT_EQ(basePage, 7);
  EXPECT_EQ(coverWidth, -1.0f);
  EXPECT_EQ(TNVT::ReadPackageVersion(Nvt()), 0);
}

TEST_F(TemplatePackage, PackNeedsAnExistingFolderAndReadiness) {
  MakeTemplate("id=T\r\n");
  int32_t result = 0;
  nvt_.Unpack(Nvt(), Cache(), result);
  std::string name;
  // The first call fails on the absent folder, the second on ReadyToPack, which is still false
  // although the folder exists.
  EXPECT_THROW(nvt_.Pack(dir_.path() / "out" / "x.nvb", dir_.path() / "absent", true, name),
               EPackageError);
  EXPECT_THROW(nvt_.Pack(dir_.path() / "out" / "x.nvb", dir_.path(), true, name), EPackageError);

  fs::create_directories(dir_.path() / "out");
  nvt_.ReadyToPack = true;
  nvt_.DeleteAfterPack = true;
  nvt_.Pack(dir_.path() / "out" / "x.nvb", dir_.path(), true, name);
  // The package gets the extension .nvt whatever the caller asked for, and name returns the path
  // really written.
  EXPECT_EQ(name, (dir_.path() / "out" / "x.nvt").string());
  // Readiness is used up by one Pack, so the flag has to be set again before the next.
  EXPECT_FALSE(nvt_.ReadyToPack);
  EXPECT_FALSE(fs::exists(Cache()));
  const std::vector<std::string> names = ZipNames(name);
  // info.txt at the root of the zip shows that the unpacked cache was packed: the folder passed in
  // has that file only in subfolders.
  EXPECT_NE(std::find(names.begin(), names.end(), "info.txt"), names.end());
}

// The installation's resource folders are found whatever case they are spelt in; a missing one
// is named in its canonical case.
TEST_F(TemplatePackage, ResourceFoldersAreFoundWithoutRegardToCase) {
  const fs::path resources = dir_.path() / "recursos";
  for (const char* folder : {"metafiles", "Masks", "FRAMES", "cliparts"})
    fs::create_directories(resources / folder);
  // Set through a static call, so the folder stays in force for later tests in the same process
  // until one sets another.
  TNVT::SetResourcesDir(resources);
  // The empty last part gives the expected path a trailing separator, which counts when paths are
  // compared.
  EXPECT_EQ(TNVT::GetMetafilesDir(), resources / "metafiles" / "");
  EXPECT_EQ(TNVT::GetMasksDir(), resources / "Masks" / "");
  EXPECT_EQ(TNVT::GetFramesDir(), resources / "FRAMES" / "");
  EXPECT_EQ(TNVT::GetClipartsDir(), resources / "cliparts" / "");
  EXPECT_EQ(TNVT::GetMasks2Dir(), resources / "MASKS2" / "");
}

}  // namespace
}  // namespace packages
