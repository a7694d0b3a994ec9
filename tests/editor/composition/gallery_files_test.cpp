/*
 * Checks which picture files the background and cover galleries list, and in what order. The
 * fixture lays out a small template folder on disk, and each test calls the static listing
 * functions on it, adding a config file where one is needed. Backgrounds are looked up in the low
 * folder, but their config sits one level above it. Covers are found through the thumbnails
 * folder.
 */
#include "editor/composition/gallery_files.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "wizard_fixture.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

class GalleryFilesTest : public test::WizardTest {
 protected:
  GalleryFilesTest() {
    fs::create_directories(Low());
    for (const char* name : {"b.jpg", "A.jpg", "c.jpg"}) Touch(Low() / name);
    fs::create_directories(dir_ / "tapes" / ".thumbs");
    // Only boda gets a design file below; verano has a thumbnail alone, and the covers test still
    // expects both.
    for (const char* name : {"verano.jpg", "boda.jpg"}) Touch(dir_ / "tapes" / ".thumbs" / name);
    Touch(dir_ / "tapes" / "boda.clb");
  }
  fs::path Low() const { return dir_ / "fondos" / "low"; }
  static void Touch(const fs::path& file) { testsupport::WriteFileBytes(file, "x"); }
  // Drops the folders so that lists compare by name; tests that care about the location check the
  // full path themselves.
  static std::vector<std::string> Names(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    for (const std::string& file : files) names.push_back(fs::path(file).filename().string());
    return names;
  }
};

TEST_F(GalleryFilesTest, BackgroundsFollowTheFoldersConfigWhenItHasOne) {
  EXPECT_EQ(Names(TGalleryFiles::Backgrounds(Low())),
            (std::vector<std::string>{"A.jpg", "b.jpg", "c.jpg"}))
      << "by lower-cased path without a config";
  // Written after the first listing, so the second call must read the folder again. The config
  // then sets both content and order: c.jpg comes before b.jpg, and A.jpg, which it does not name,
  // drops out.
  testsupport::WriteFileBytes(dir_ / "fondos" / "config.txt",
                              "<items><item name=\"c.jpg\"/><item name=\"b.jpg\"/></items>");
  const std::vector<std::string> listed = TGalleryFiles::Backgrounds(Low());
  EXPECT_EQ(Names(listed), (std::vector<std::string>{"c.jpg", "b.jpg"}));
  EXPECT_EQ(fs::path(listed[0]).parent_path(), Low());
}

// A template's config names pictures by bare name: a listed path never leads out of the folder.
TEST_F(GalleryFilesTest, ConfigNamesStayInsideTheBackgroundsFolder) {
  // Each name is cut down to its last part, with backslashes counted as separators too, so
  // ..\..\secreto.jpg becomes secreto.jpg in the low folder. Names with nothing usable left, ".."
  // and the empty one, are dropped. The fixture creates no hostname, passwd or secreto.jpg, so a
  // listed path need not exist.
  testsupport::WriteFileBytes(dir_ / "fondos" / "config.txt",
                              "<items><item name=\"b.jpg\"/><item name=\"/etc/hostname\"/>"
                              "<item name=\"../../../../etc/passwd\"/>"
                              "<item name=\"..\\..\\secreto.jpg\"/><item name=\"..\"/>"
                              "<item name=\"\"/></items>");
  const std::vector<std::string> listed = TGalleryFiles::Backgrounds(Low());
  EXPECT_EQ(listed, (std::vector<std::string>{
                        (Low() / "b.jpg").string(), (Low() / "hostname").string(),
                        (Low() / "passwd").string(), (Low() / "secreto.jpg").string()}));
}

TEST_F(GalleryFilesTest, CoversAreTheDesignsThumbnails) {
  EXPECT_EQ(Names(TGalleryFiles::Covers(dir_ / "tapes")),
            (std::vector<std::string>{"boda.jpg", "verano.jpg"}));
}

TEST_F(GalleryFilesTest, WithoutATemplatePackageBothGalleriesStayEmpty) {
  // Relative to the working folder, an empty folder would find the config and thumbnails here.
  const fs::path before = fs::current_path();
  fs::current_path(dir_ / "fondos");
  fs::create_directories(".thumbs");
  Touch(fs::path(".thumbs") / "x.jpg");
  testsupport::WriteFileBytes("config.txt", "<items><item name=\"x.jpg\"/></items>");
  const auto backgrounds = TGalleryFiles::Backgrounds({});
  const auto covers = TGalleryFiles::Covers({});
  // The working folder belongs to the whole process, so it is put back before the checks; the
  // listings above had to run while it was changed.
  fs::current_path(before);
  EXPECT_TRUE(backgrounds.empty());
  EXPECT_TRUE(covers.empty());
}

}  // namespace
}  // namespace editor
