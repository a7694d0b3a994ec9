/*
 * Checks how TNVB opens, packs and names resource packages, using small zips that MakeNvb builds
 * in a temporary directory. Opening is more than reading: entries under low/ are renamed to
 * ima_src/ inside the archive itself, so the tests look at the zip listing as well as at the
 * extracted files. Those files land in TNVB's work directories and stay there between calls, so
 * the order of calls within a test matters.
 */
#include "packages/resource_package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../foundation/installation_fixture.h"
#include "package_test_tools.h"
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

class ResourcePackage : public ::testing::Test {
 protected:
  ResourcePackage() { TPackage::SetWorkDir(dir_.path() / "work"); }

  fs::path MakeNvb(const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& files) {
    // One content folder per package name keeps the files of two packages in the same test apart.
    // The folder stays beside the package and its own name ends in .nvb too.
    const fs::path content = dir_.path() / ("content-" + name);
    WriteTree(content, files);
    const fs::path package = dir_.path() / name;
    ZipTool(package, content);
    return package;
  }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TNVB nvb_;
};

TEST_F(ResourcePackage, OpeningRenamesLowOnceAndLeavesTheArchiveAlone) {
  const fs::path package = MakeNvb("album.nvb", {{"low/a.jpg", "A"},
                                                 {"low/b.jpg", "B"},
                                                 {"thumbs/t.jpg", "T"},
                                                 {"album.def", "<album/>"},
                                                 {"Session.ini", "[s]"}});
  fs::path folder;
  nvb_.OpenResourcesImaSrc(package, true, false, false, folder);
  // The rename is done in the archive, not just in the extracted copy: low/a.jpg is now
  // ima_src/a.jpg. The expected names are in byte order, which puts Session.ini before album.def.
  EXPECT_THAT(ZipNames(package),
              ElementsAre("Session.ini", "album.def", "ima_src/", "ima_src/a.jpg", "ima_src/b.jpg",
                          "thumbs/", "thumbs/t.jpg"));
  EXPECT_EQ(folder, TNVB::GetProjectWorkDir() / "album");
  EXPECT_EQ(nvb_.WorkFolder, folder);
  EXPECT_EQ(ReadFileBytes(nvb_.GetImaSrcDir() / "a.jpg"), "A");
  EXPECT_EQ(ReadFileBytes(nvb_.GetThumbsDir() / "t.jpg"), "T");
  EXPECT_EQ(ReadFileBytes(folder / "album.def"), "<album/>");
  EXPECT_EQ(ReadFileBytes(folder / "Session.ini"), "[s]");
  // The folder low exists on disk although the archive no longer has an entry for it.
  EXPECT_TRUE(fs::is_directory(folder / "low"));
  EXPECT_FALSE(fs::exists(TNVB::GetProjectWorkDir().string() + "2/album"));

  const std::string before = ReadFileBytes(package);
  // The time stamp is compared besides the bytes, because a rewrite with identical content would
  // pass the byte comparison.
  const fs::file_time_type stamp = fs::last_write_time(package);
  nvb_.OpenResourcesImaSrc(package, false, false, true, folder);
  EXPECT_EQ(ReadFileBytes(package), before);
  EXPECT_EQ(fs::last_write_time(package), stamp);
  // The first open extracted album.def into this same folder; after the second open, with other
  // flags, that copy must be gone.
  EXPECT_FALSE(fs::exists(folder / "album.def"));
}

TEST_F(ResourcePackage, ALowEntryWithAnImaSrcTwinKeepsItsName) {
  const fs::path package =
      MakeNvb("twin.nvb", {{"low/a.jpg", "old"}, {"ima_src/a.jpg", "new"}, {"low/b.jpg", "B"}});
  // Only low/b.jpg is renamed, hence 1. Renaming low/a.jpg would give the archive two entries
  // called ima_src/a.jpg.
  EXPECT_EQ(nvb_.RenameLowEntries(package), 1);
  EXPECT_THAT(ZipNames(package),
              ElementsAre("ima_src/", "ima_src/a.jpg", "ima_src/b.jpg", "low/", "low/a.jpg"));
}

TEST_F(ResourcePackage, FolderOnlyReadsNothing) {
  const fs::path package = MakeNvb("p.nvb", {{"low/a.jpg", "A"}});
  fs::path folder;
  // With the third argument true the call only works out the folder: nothing is created on disk
  // and the low/ entries keep their names.
  nvb_.OpenResourcesImaSrc(package, true, true, false, folder);
  EXPECT_EQ(folder, TNVB::GetProjectWorkDir() / "p");
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_THAT(ZipNames(package), ElementsAre("low/", "low/a.jpg"));
  // Even in this mode the package has to exist.
  EXPECT_THROW(nvb_.OpenResourcesImaSrc(dir_.path() / "absent.nvb", true, true, false, folder),
               EPackageError);
}

TEST_F(ResourcePackage, ThumbnailsOfAFolder) {
  MakeNvb("one.nvb", {{"thumbs/first.png", "P"}, {"thumbs/second.jpg", "J"}, {"low/x.jpg", "X"}});
  MakeNvb("two.nvb", {{"ima_src/y.jpg", "Y"}});
  const fs::path thumbs = dir_.path() / "thumbs-out";
  std::vector<int64_t> steps;
  nvb_.OnProgress = [&](uint8_t kind, bool&, int64_t done, int64_t) {
    // The 9 given to ExtractThumbsOfFolder comes back as kind, which picks its steps out of other
    // progress reports.
    if (kind == 9) steps.push_back(done);
  };
  nvb_.ExtractThumbsOfFolder(dir_.path(), thumbs, false, 9);
  // One step per package, counted from 0. The folders content-one.nvb and content-two.nvb lie in
  // the same directory but are not counted.
  EXPECT_THAT(steps, ElementsAre(0, 1));
  // The exported thumbnail takes the package's name and keeps its own extension: first.png becomes
  // one.png. second.jpg is not exported, and two.nvb has no thumbnail, so a single file results.
  EXPECT_EQ(ReadFileBytes(thumbs / "one.png"), "P");
  EXPECT_EQ(std::distance(fs::directory_iterator(thumbs), fs::directory_iterator()), 1);
  // Collecting thumbnails renames the low/ entries as well.
  EXPECT_THAT(
      ZipNames(dir_.path() / "one.nvb"),
      ElementsAre("ima_src/", "ima_src/x.jpg", "thumbs/", "thumbs/first.png", "thumbs/second.jpg"));

  // Preset to a value so that the empty result shows that OpenThumb cleared it.
  fs::path thumb = "unchanged";
  nvb_.OpenThumb(dir_.path() / "two.nvb", thumbs, thumb);
  EXPECT_TRUE(thumb.empty());
  try {
    nvb_.OpenThumb(dir_.path() / "absent.nvb", thumbs, thumb);
    FAIL() << "no error";
  } catch (const EPackageError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("TNVB.OpenThumb:", 0), 0u);
  }
}

TEST_F(ResourcePackage, UnpackThumbsByForm) {
  const fs::path package = MakeNvb("a.nvb", {{"thumbs/t.jpg", "T"}, {"ima_src/p.jpg", "P"}});
  fs::path thumbs;
  nvb_.UnpackThumbs(package, thumbs);
  EXPECT_EQ(thumbs, TNVB::GetWorkDir() / "thumbs");
  EXPECT_EQ(ReadFileBytes(thumbs / "t.jpg"), "T");
  EXPECT_FALSE(fs::exists(TNVB::GetWorkDir() / "ima_src"));

  testsupport::WriteFileBytes(dir_.path() / "other.xyz", "x");
  nvb_.UnpackThumbs(dir_.path() / "other.xyz", thumbs);
  EXPECT_EQ(thumbs, TNVB::GetWorkDir() / "thumbs");
  EXPECT_FALSE(fs::exists(thumbs));
  // The thumbnails of the first call are gone: a file of an unknown form still empties the work
  // directory, though nothing is unpacked from it.
  EXPECT_TRUE(fs::is_empty(TNVB::GetWorkDir()));
}

TEST_F(ResourcePackage, PackAddsToAnExistingPackageAndThumbsCanBeDeleted) {
  const fs::path package = MakeNvb("t.nvb", {{"thumbs/t.jpg", "T"}, {"album.def", "old"}});
  const fs::path folder = dir_.path() / "src";
  WriteTree(folder, {{"album.def", "new"}, {"thumbs/t.jpg", "T2"}});
  std::string name;
  nvb_.Pack(dir_.path() / "t.xml", folder, true, name);
  // The target is named after the first argument with its extension changed, t.xml to t.nvb, and
  // so is the package that already exists.
  EXPECT_EQ(name, package.string());
  // DeleteThumbsFromZip is not given the zip's path; PackageFile has to name it before the call.
  nvb_.PackageFile = package;
  nvb_.DeleteThumbsFromZip(folder);
  // The thumbnail goes, but the entry of its folder stays.
  EXPECT_THAT(ZipNames(package), ElementsAre("album.def", "thumbs/"));
  fs::path def;
  TNVB::FindDefFile(folder, def);
  EXPECT_EQ(def, folder / "album.def");
}

TEST_F(ResourcePackage, NamesAndExtensions) {
  // A trailing slash marks a folder, whose whole name is kept: b.x becomes b.x.nvb. Without the
  // slash the extension is replaced.
  EXPECT_EQ(TNVB::MakeFileName("/a/b.x/"), fs::path("/a/b.x.nvb"));
  EXPECT_EQ(TNVB::MakeFileName("/a/album.def"), fs::path("/a/album.nvb"));
  EXPECT_TRUE(TNVB::IsExt(".NVB"));
  EXPECT_TRUE(TNVB::IsExt2(".Nvb2"));
  EXPECT_TRUE(TNVB::IsCompiledExt(".nvb3"));
  EXPECT_FALSE(TNVB::IsCompiledExt(".nvb"));
}

}  // namespace
}  // namespace packages
