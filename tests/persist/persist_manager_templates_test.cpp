/*
 * Checks how a TPersistManager saves a page as a template package and applies it to other pages,
 * and how it caches an opened template package, finds template images and guards folder deletion.
 * Most tests start from SaveSpreadTemplate, which fills the album and saves its first spread, then
 * either unpack the result to look at its files or apply it to the second spread or the cover. The
 * manager reports through callbacks that a test sets before the call. A global environment moves
 * the per-user folder before the tests run, because that folder is fixed at its first use.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/settings/settings.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "persist/owned_folders.h"
#include "persist/persist_manager.h"
#include "persist_manager_fixture.h"
#include "save_fault_check.h"
#include "support/files.h"

namespace persist {
namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kImageExtensions{".jpg", ".png"};

// The per-user folder, and with it the user templates folder, is fixed at its first use: point
// it at a folder of this run before any test starts.
class UserFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/persist_tests.XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      dir_ = made;
      // The last argument makes setenv replace a value that the environment already has, so the
      // user's own configuration folder is not used.
      setenv("XDG_CONFIG_HOME", made, 1);
    }
  }
  void TearDown() override {
    std::error_code error;
    // dir_ stays empty when no folder could be made, and then nothing is removed. The error_code
    // form keeps a failed removal from throwing during the teardown.
    if (!dir_.empty()) fs::remove_all(dir_, error);
  }

 private:
  fs::path dir_;
};

// The initialiser of this variable registers the environment before main starts the tests.
// GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kUserFolder =
    ::testing::AddGlobalTestEnvironment(new UserFolderEnvironment);

class PersistManagerTemplates : public persisttest::PersistManagerFixture {
 protected:
  fs::path Template(const std::string& name = "tres") const { return dir_ / (name + ".nvb"); }
  // The first spread with its two photos saved as a template.
  void SaveSpreadTemplate(bool reencode = false) {
    // FillAlbum adds its frames anew at every call, so a test that uses this helper should not
    // fill the album itself. The second spread receives "c.png", which stays out of the saved
    // template.
    FillAlbum();
    Manager.SaveTemplate(*Document().GetPage(1), Template(), false, false, true, reencode, ".jpg",
                         true, kImageExtensions);
  }
  // The template's files, unpacked into a folder of the test.
  fs::path Unpacked() {
    const fs::path folder = dir_ / "unpacked";
    packages::TNVB package;
    int32_t resultCode = 0;
    package.Unpack(Template(), folder, resultCode);
    return folder;
  }
  // The second spread with four photos: "c.png" and three more.
  album::TPage& FourPhotoSpread() {
    // "c.png" is there only after FillAlbum has run, so SaveSpreadTemplate has to come first.
    // Every added frame raises the shape count by one, which sets the new frames 60 apart.
    album::TPage& spread = *Document().GetPage(2);
    for (const char* name : {"p.png", "q.png", "r.png"})
      Frame(spread, 60.0f * static_cast<float>(spread.GetShapeCount()), name);
    return spread;
  }
};

TEST_F(PersistManagerTemplates, ASavedTemplateHoldsThePageAndItsPhotos) {
  SaveSpreadTemplate();
  const fs::path folder = Unpacked();
  EXPECT_TRUE(fs::exists(folder / "template.def"));
  for (const char* name : {"a.png", "b.png"})
    EXPECT_TRUE(fs::exists(folder / "ima_src" / name)) << name;
  EXPECT_FALSE(fs::exists(folder / "ima_src" / "c.png"));
  // The thumbnail takes its name from the template file, "tres", and its extension from the one
  // passed to SaveTemplate.
  const fs::path thumb = folder / "thumbs" / "tres.jpg";
  ASSERT_TRUE(fs::exists(thumb));
  EXPECT_TRUE(foundation::FileHasPictureSignature(thumb));
  EXPECT_FALSE(foundation::FileEndsWithSignature(thumb, foundation::PackagePassword()));
}

TEST_F(PersistManagerTemplates, ReencodedTemplatePhotosAreSignedWithTheMarker) {
  SaveSpreadTemplate(true);
  // Re-encoding keeps the photo's file name, so it is found under the same path as in a template
  // saved without it.
  const fs::path photo = Unpacked() / "ima_src" / "a.png";
  ASSERT_TRUE(fs::exists(photo));
  EXPECT_TRUE(foundation::FileEndsWithSignature(photo, foundation::PictureSignatureMarker()));
  EXPECT_FALSE(foundation::FileEndsWithSignature(photo, foundation::PackagePassword()));
}

TEST_F(PersistManagerTemplates, AFolderOfTheTemplatesNameBesideItIsNeverTouched) {
  // The template is "tres.nvb", so a folder "tres" is just where unpacking beside the package
  // would land. Both the save and the application have to work somewhere else.
  const fs::path mine = dir_ / "tres" / "mine.txt";
  fs::create_directories(mine.parent_path());
  testsupport::WriteFileBytes(mine, "the user's own");
  SaveSpreadTemplate();
  // Answers yes should the question come up, so that the application is not cut short by it.
  Manager.onLessBitmapShapes = [](const std::string&) { return true; };
  Manager.ApplyTemplate(*Document().GetPage(2), Template(), true, nullptr);
  EXPECT_EQ(testsupport::ReadFileBytes(mine), "the user's own");
}

TEST_F(PersistManagerTemplates, FewerFramesAskAndANoLeavesThePage) {
  SaveSpreadTemplate();
  album::TPage& spread = FourPhotoSpread();
  const std::vector<std::string> before = Photos(spread);
  ASSERT_EQ(before.size(), 4u);
  std::vector<std::string> asked;
  // The refusal comes first because it must leave the four photos in place: the second round
  // starts from the same page, gets the same question and is then carried out.
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    asked.clear();
    Manager.onLessBitmapShapes = [&](const std::string& text) {
      asked.push_back(text);
      return answer;
    };
    std::vector<engine::TdtpShape*> created;
    Manager.ApplyTemplate(spread, Template(), true, &created);
    // The page has four photos and the template two frames, so the question comes exactly once in
    // each round.
    EXPECT_EQ(asked, std::vector<std::string>{TPersistManager::kLessFramesQuestion});
    if (answer) {
      // The template's two frames show the first two of the page's photos.
      EXPECT_EQ(Photos(spread), (std::vector<std::string>{before[0], before[1]}));
    } else {
      EXPECT_EQ(Photos(spread), before);
    }
    // The list of created shapes is filled only when the template was really applied.
    EXPECT_EQ(created.empty(), !answer);
  }
  // Neither round may leave the page marked as applying a template or with a saved state still on
  // it.
  EXPECT_FALSE(spread.ApplyingTemplate());
  EXPECT_EQ(spread.StateCount(), 0);
}

TEST_F(PersistManagerTemplates, EnoughFramesApplyWithoutAQuestion) {
  SaveSpreadTemplate();
  album::TPage& spread = *Document().GetPage(2);
  bool asked = false;
  // The lambda sets the flag and returns true, so a question asked by mistake would not stop the
  // application and shows only in the flag. None is due here, with one photo on the spread and two
  // frames in the template.
  Manager.onLessBitmapShapes = [&](const std::string&) { return asked = true; };
  Manager.ApplyTemplate(spread, Template(), true, nullptr);
  EXPECT_FALSE(asked);
  EXPECT_EQ(Photos(spread).size(), 2u);
  EXPECT_TRUE(fs::exists(Document().GetImaSrcDir() / "a.png"));
}

TEST_F(PersistManagerTemplates, ASpreadTemplateIsRefusedOnASinglePage) {
  SaveSpreadTemplate();
  album::TPage& cover = *Document().GetPage(0);
  const int shapes = cover.GetShapeCount();
  std::vector<std::string> messages;
  Manager.OnMessage = [&](const std::string& text) { messages.push_back(text); };
  Manager.ApplyTemplate(cover, Template(), true, nullptr);
  // The refusal arrives as a message and not as an exception, and the cover keeps its shape count.
  EXPECT_EQ(messages, std::vector<std::string>{TPersistManager::kDoubleOnSingleText});
  EXPECT_EQ(cover.GetShapeCount(), shapes);
}

TEST_F(PersistManagerTemplates, AnUnreadableTemplateRaisesTheUnzipError) {
  FillAlbum();
  testsupport::WriteFileBytes(Template(), "not a zip");
  EXPECT_THROW(Manager.ApplyTemplate(*Document().GetPage(2), Template(), true, nullptr),
               TUnZipError);
  // The applying flag must also be off after an exception, not just after a normal return.
  EXPECT_FALSE(Document().GetPage(2)->ApplyingTemplate());
}

// Both kinds of thumbnail: a JPEG, or a bitmap written whole with its signature.
TEST_F(PersistManagerTemplates, EachFailedWriteOfATemplateSaveLeavesTheOldTemplate) {
  // This first save makes the old template that has to survive. Those that follow write the second
  // spread over it, and the result counts as whole when its template.def can be unpacked.
  SaveSpreadTemplate();
  for (const char* thumbExtension : {".jpg", ".BMP"}) {
    SCOPED_TRACE(thumbExtension);
    persisttest::ExpectEachFailedWriteKeepsTheOldFile(
        Template(),
        [&] {
          Manager.SaveTemplate(*Document().GetPage(2), Template(), false, false, true, false,
                               thumbExtension, true, kImageExtensions);
        },
        [&](const fs::path&) { return fs::exists(Unpacked() / "template.def"); });
  }
}

TEST_F(PersistManagerTemplates, AnOpenedTemplatePackageIsKeptUntilItsIdChanges) {
  const fs::path package = dir_ / "producto.nvt";
  // Builds a package holding info.txt and an inner zip named producto.nvb. The inner folder is
  // deleted once it is zipped, so the outer package contains only its zip, and the previous
  // package is removed before the new one is written.
  const auto make = [&](const std::string& id) {
    const fs::path content = dir_ / ("content" + id);
    fs::create_directories(content / "inner");
    testsupport::WriteFileBytes(content / "info.txt", "id=" + id + "\r\nversion=2\r\n");
    testsupport::WriteFileBytes(content / "inner" / "plantilles.txt", "x");
    packages::TPackage zipper;
    zipper.ZipFolder(content / "producto.nvb", content / "inner", true, nullptr);
    fs::remove_all(content / "inner");
    fs::remove(package);
    zipper.ZipFolder(package, content, true, nullptr);
  };
  const fs::path folder = packages::TNVT::GetUserTemplatesDir() / "producto";
  int32_t resultCode = 0;
  make("A");
  Manager.OpenTemplatePackage(package, resultCode);
  // The marker is not part of the package: it lasts as long as the unpacked folder is reused and
  // disappears when the package is unpacked again.
  testsupport::WriteFileBytes(folder / "marker", "cached");
  EXPECT_NE(Manager.OpenTemplatePackage(package, resultCode), nullptr);
  EXPECT_TRUE(fs::exists(folder / "marker"));
  // Package B has the same file name and version as A, so the changed id alone must cause the new
  // unpacking.
  make("B");
  Manager.OpenTemplatePackage(package, resultCode);
  EXPECT_FALSE(fs::exists(folder / "marker"));
  EXPECT_EQ(packages::TNVT::ReadFolderId(folder), "B");
}

TEST_F(PersistManagerTemplates, TheLastListedExtensionThatExistsIsFound) {
  const fs::path folder = dir_ / "images";
  fs::create_directories(folder);
  for (const char* name : {"foto.JPG", "foto.png"}) testsupport::WriteFileBytes(folder / name, "x");
  struct TCase {
    std::vector<std::string> Extensions;
    std::string Found;
  };
  // The extension of the requested "foto.bmp" plays no part; only its stem is combined with the
  // list. Case is ignored, so ".jpg" finds "foto.JPG" and the name comes back as it is on disk.
  // With both files present, the order of the list decides.
  const TCase cases[] = {
      {{".jpg", ".png"}, "foto.png"},
      {{".png", ".jpg"}, "foto.JPG"},
      {{".tif"}, ""},
      {{}, ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TPersistManager::FindTemplateImage(folder, "foto.bmp", c.Extensions), c.Found)
        << c.Found;
}

TEST_F(PersistManagerTemplates, OnlyFoldersOfTheProgramAreDeleted) {
  const fs::path temp = packages::TPackage::GetTempDir();
  fs::create_directories(temp);
  const fs::path owned = TOwnedFolders::MakeTempFolder("check");
  fs::create_directories(dir_ / "user");
  // By its path the link lies inside the temporary folder, but it leads to a folder outside, so
  // comparing path texts would not be enough to refuse it.
  fs::create_symlink(dir_ / "user", temp / "link");
  const struct {
    fs::path Folder;
    const char* Why;
  } refused[] = {
      {"", "an empty name"},
      {temp / ".", "a dot"},
      {temp / "check" / "..", "two dots"},
      {temp, "the temporary folder itself"},
      {dir_ / "user", "a folder outside"},
      {temp / "link", "a link out of the temporary folder"},
      {temp / ".." / "user", "a way out through two dots"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(TOwnedFolders::IsOwned(c.Folder)) << c.Why;
    EXPECT_THROW(TOwnedFolders::DeleteTree(c.Folder), EPersistError) << c.Why;
  }
  // The refused calls threw before removing anything, so the target of the link is still there.
  EXPECT_TRUE(fs::exists(dir_ / "user"));
  EXPECT_TRUE(TOwnedFolders::IsOwned(owned));
  TOwnedFolders::DeleteTree(owned);
  EXPECT_FALSE(fs::exists(owned));
}

}  // namespace
}  // namespace persist
