/*
 * Installs small picture collections from zip files into a temporary folder and checks the result
 * by the folder's listing, the files' bytes and the index. Before each test the fixture packs two
 * signed pictures, an unsigned one and a text file into flores.zip, while the resource folder
 * starts empty. Tests that install open their own manager on that folder, which creates index.rec
 * there. The last test makes file operations fail at successive points to show that an install
 * happens whole or not at all.
 */
#include "sources/clipart/clipart_manager.h"

#include <gtest/gtest.h>

#include "installation_fixture.h"
#include "sources/clipart/clipart_test_support.h"
#include "sources/clipart/collection_name.h"
#include "support/failing_file_ops.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

class ClipartManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "res");
    fs::create_directories(folder_ / "src");
    WriteItem(Src("s1.png"), true, 0xFF102030);
    WriteItem(Src("s2.png"), true);
    WriteItem(Src("u.png"), false);
    testsupport::WriteFileBytes(Src("readme.txt"), "hola");
    WriteZip(Zip(), {{"s1.png", Src("s1.png")},
                     {"s2.png", Src("s2.png")},
                     {"u.png", Src("u.png")},
                     {"readme.txt", Src("readme.txt")}});
  }
  fs::path Src(const char* name) const { return folder_ / "src" / name; }
  fs::path Res() const { return folder_ / "res"; }
  fs::path Zip() const { return folder_ / "flores.zip"; }

  foundation::TestInstallation installation_;
  testsupport::TempDir folder_;
};

TEST_F(ClipartManagerTest, InstallsTheSignedPicturesAndIndexesThem) {
  Tclipartmanager manager(Res(), {".PNG"});
  std::vector<std::string> files;
  manager.InstallCollection(Zip(), "flores", files, {".PNG"});
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"s1.png", "s2.png"}));
  EXPECT_EQ(FolderNames(Res()), (std::vector<std::string>{"index.rec", "s1.png", "s2.png"}));
  EXPECT_EQ(ReadFileBytes(Res() / "s1.png"), ReadFileBytes(Src("s1.png")));
  EXPECT_TRUE(manager.HasCollection(false, "flores"));
  // Again: everything is indexed already.
  manager.InstallCollection(Zip(), "flores", files, {".PNG"});
  // The vector went in holding two names, so the call must clear it and report just what this
  // install added.
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(manager.ListCollectionFiles("flores").size(), 2u);
}

TEST_F(ClipartManagerTest, RefusesNamesArchivesAndEntriesThatCouldLeaveTheFolder) {
  Tclipartmanager manager(Res(), {".PNG"});
  std::vector<std::string> files;
  // Besides path parts, names that cannot serve as XML element names are refused, since the index
  // writes a collection as an element: "1abc" starts with a digit, "a b" has a space, and XML
  // reserves the "xml" prefix.
  for (const char* name : {"../flores", "a/b", "", "xmlfoo", "1abc", "a b", "flores\\x"})
    EXPECT_THROW(manager.InstallCollection(Zip(), name, files, {".PNG"}), ECollectionName) << name;
  // The bytes are those of the good zip, so only the file's extension can cause the refusal.
  testsupport::WriteFileBytes(folder_ / "flores.rar", ReadFileBytes(Zip()));
  EXPECT_THROW(manager.InstallCollection(folder_ / "flores.rar", "flores", files, {".PNG"}),
               EInstallError);
  // The valid entry comes first, so the test also shows that ok.png does not stay behind when a
  // later entry is refused.
  WriteZip(folder_ / "evil.zip", {{"ok.png", Src("s1.png")}, {"../evil.png", Src("s2.png")}});
  EXPECT_ANY_THROW(manager.InstallCollection(folder_ / "evil.zip", "evil", files, {".PNG"}));
  EXPECT_FALSE(fs::exists(Res() / ".." / "evil.png"));
  EXPECT_FALSE(manager.HasCollection(false, "evil"));
  EXPECT_EQ(FolderNames(Res()), std::vector<std::string>{"index.rec"});
}

TEST_F(ClipartManagerTest, CollectionNamesComeFromZipAddresses) {
  struct Case {
    const char* address;
    const char* name;  // nullptr: refused
  } cases[] = {
      {"http://lab/colecciones/flores.zip", "flores"},
      {"https://lab/a/Flores_2.ZIP?token=1", "Flores_2"},
      {"http://lab/flores.exe", nullptr},
      {"http://lab/..%2Fx.zip", nullptr},
      {"http://lab/.zip", nullptr},
      {"http://lab/dir/", nullptr},
  };
  // The second address shows three rules at once: the query is dropped, ".ZIP" matches in
  // capitals, and the name keeps its own case, giving "Flores_2".
  for (const Case& c : cases) {
    if (c.name == nullptr)
      EXPECT_THROW(CollectionNameFromAddress(c.address), ECollectionName) << c.address;
    else
      EXPECT_EQ(CollectionNameFromAddress(c.address), c.name) << c.address;
  }
}

TEST_F(ClipartManagerTest, AFailedInstallLeavesTheFolderAndTheIndexAsTheyWere) {
  WriteItem(Res() / "s1.png", true, 0xFFAA0000);  // an older picture of the same name
  Tclipartmanager manager(Res(), {".PNG"});
  const std::string index = ReadFileBytes(Res() / "index.rec");
  const std::string old = ReadFileBytes(Res() / "s1.png");
  // Each round moves the failure on by one until a run meets none and the install succeeds. Ending
  // with n above 4 proves that at least the rounds 0 to 4 failed and were checked.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth ops(n);
    std::vector<std::string> files;
    bool threw = false;
    try {
      platform::TScopedFileOps scoped(ops);
      manager.InstallCollection(Zip(), "flores", files, {".PNG"});
    } catch (const std::exception&) {
      threw = true;
    }
    if (!ops.Failed()) {
      EXPECT_FALSE(threw);
      EXPECT_GT(n, 4);
      break;
    }
    EXPECT_TRUE(threw) << n;
    EXPECT_EQ(ReadFileBytes(Res() / "index.rec"), index) << n;
    EXPECT_EQ(ReadFileBytes(Res() / "s1.png"), old) << n;
    EXPECT_EQ(FolderNames(Res()), (std::vector<std::string>{"index.rec", "s1.png"})) << n;
    // The same manager serves the next round, so its index in memory has to be rolled back along
    // with the files.
    EXPECT_FALSE(manager.HasCollection(false, "flores")) << n;
  }
  // The successful run does replace the older picture, so the unchanged bytes in the failed rounds
  // were not simply a refusal to overwrite.
  EXPECT_EQ(ReadFileBytes(Res() / "s1.png"), ReadFileBytes(Src("s1.png")));
}

}  // namespace
}  // namespace sources
