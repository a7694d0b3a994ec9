/*
 * Checks the paths TAppFolders derives from the environment, the desktop's user-dirs file, a
 * settable work base and the program's own name. XdgHome redirects the environment into a
 * temporary folder, so the special-folder test sees only the file it wrote itself. The work base
 * is set through a static method and outlives the test that sets it, which is why that test ends
 * by setting it to the user folder.
 */
#include "foundation/settings/app_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Points HOME and XDG_CONFIG_HOME at a temporary folder for one test.
class XdgHome {
 public:
  // Both old values are saved before the first setenv; saved later, they would be the temporary
  // paths, and the destructor would restore those.
  XdgHome() {
    Save("HOME", home_);
    Save("XDG_CONFIG_HOME", config_);
    setenv("HOME", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    fs::create_directories(dir / "cfg");
  }
  ~XdgHome() {
    Restore("HOME", home_);
    Restore("XDG_CONFIG_HOME", config_);
  }
  TempDir dir;

 private:
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* value = getenv(name)) slot = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    // An empty slot means the variable was not set, which is not the same as set to an empty text,
    // so it is removed again.
    if (slot)
      setenv(name, slot->c_str(), 1);
    else
      unsetenv(name);
  }
  std::optional<std::string> home_, config_;
};

TEST(AppFolders, ApplicationNameIsTheExecutableName) {
  EXPECT_EQ(TAppFolders::GetApplicationName(), "foundation_tests");
}

TEST(AppFolders, SpecialFoldersFollowTheXdgUserDirs) {
  XdgHome home;
  testsupport::WriteFileBytes(home.dir / "cfg/user-dirs.dirs",
                              "# comment\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n"
                              "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(TAppFolders::GetSpecialFolderPath(sfPictures), home.dir / "Fotos");
  EXPECT_EQ(TAppFolders::GetSpecialFolderPath(sfDocuments), fs::path("/srv/docs"));
  // Desktop and music have no line in the file: the first falls back to a named folder under home,
  // the second to home itself.
  EXPECT_EQ(TAppFolders::GetSpecialFolderPath(sfDesktop), home.dir / "Desktop");
  EXPECT_EQ(TAppFolders::GetSpecialFolderPath(sfMusic), home.dir.path());
  EXPECT_EQ(TAppFolders::GetSpecialFolderPath(sfProfile), home.dir / "cfg");
  EXPECT_EQ(TAppFolders::GetSpecialFolderPath(0x7777), fs::path());
}

TEST(AppFolders, TempDirFollowsTheWorkBaseLiterally) {
  TempDir dir;
  // The temp name is joined to the base as plain text: "work/" gives "work/.tmp" inside the
  // folder, while "work" gives "work.tmp" beside it.
  TAppFolders::SetWorkDir(dir.path().string() + "/work/");
  EXPECT_EQ(TAppFolders::GetTempDir(), dir / "work/.tmp");
  EXPECT_TRUE(fs::is_directory(dir / "work/.tmp"));
  TAppFolders::SetWorkDir(dir / "work");
  EXPECT_EQ(TAppFolders::WorkDir(), dir / "work");
  EXPECT_EQ(TAppFolders::GetTempDir(), fs::path(dir.path().string() + "/work.tmp"));
  TAppFolders::SetWorkDir(TAppFolders::GetUserAppDir());
  EXPECT_EQ(TAppFolders::WorkDir(), TAppFolders::GetUserAppDir());
}

TEST(AppFolders, UserAppDirIsProfileAndApplicationName) {
  const fs::path dir = TAppFolders::GetUserAppDir();
  // With a slash at the end, filename() of the path would be empty; parent_path() drops just that
  // slash, so its filename is the program's name.
  EXPECT_EQ(dir.native().back(), '/');
  EXPECT_EQ(dir.parent_path().filename(), "foundation_tests");
}

}  // namespace
}  // namespace foundation
