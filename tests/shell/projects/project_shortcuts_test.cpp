/*
 * Checks the places offered beside a folder browser: the user's own folders, recent folders,
 * mounted drives and the root at which the folder tree starts. Drives reads a mount table, and
 * DriveOf and TreeRoot then match a folder against such a list by whole path components. Apart
 * from the tests that need real folders or a mount file, the paths are only text and need not
 * exist.
 */
#include <gtest/gtest.h>

#include "shell/projects/project_shortcuts.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(ProjectShortcutsTest, UserFoldersThenExistingOtherRecentFolders) {
  testsupport::TempDir dir;
  const TShortcutFolders folders{dir / "docs", dir / "docs" / "proyectos", dir / "escritorio"};
  for (const fs::path& folder : {folders.Projects, folders.Desktop, dir / "viajes", dir / "bodas"})
    fs::create_directories(folder);
  // Of these five only two add an entry. "viajes" is kept, the desktop and projects folders are
  // already listed, the latter despite its trailing slash, and "gone" does not exist. "//bodas" is
  // kept with its double slash reduced to one, which gives 3 + 2 = 5 entries.
  const std::vector<std::string> recent{(dir / "viajes").string(), folders.Desktop.string(),
                                        (dir / "gone").string(), dir.path().string() + "//bodas",
                                        folders.Projects.string() + "/"};
  const std::vector<TShortcut> entries = TProjectShortcuts::Extra(folders, "photobook", recent);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].Caption, "Mis Documentos");
  EXPECT_EQ(entries[1].Caption, "Mis Proyectos photobook");
  EXPECT_EQ(entries[1].Folder, folders.Projects);
  EXPECT_EQ(entries[2].Caption, "Escritorio");
  EXPECT_EQ(entries[3].Folder, dir / "viajes");
  EXPECT_TRUE(entries[3].Recent);
  EXPECT_EQ(entries[4].Caption, (dir / "bodas").string());
}

TEST(ProjectShortcutsTest, DrivesAreTheMountPointsOfDevices) {
  testsupport::TempDir dir;
  // The proc line is skipped because its first field is no device path. Mount tables write a space
  // as the octal escape \040, which has to be decoded to give "MI USB".
  testsupport::WriteFileBytes(dir / "mounts",
                              "/dev/sda1 / ext4 rw 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "/dev/sdb1 /media/u/MI\\040USB vfat rw 0 0\n"
                              "/dev/sda2 /home ext4 rw 0 0\n");
  const std::vector<fs::path> drives = TProjectShortcuts::Drives(dir / "mounts");
  EXPECT_EQ(drives, (std::vector<fs::path>{"/", "/media/u/MI USB", "/home"}));
  // Both "/" and "/home" contain this folder, and the longer one wins. "/homework" merely begins
  // with the same letters, so it belongs to "/", index 0.
  EXPECT_EQ(TProjectShortcuts::DriveOf("/home/u/fotos", drives), 2u);
  EXPECT_EQ(TProjectShortcuts::DriveOf("/media/u/MI USB", drives), 1u);
  EXPECT_EQ(TProjectShortcuts::DriveOf("/homework", drives), 0u);
  EXPECT_EQ(TProjectShortcuts::DriveOf("", drives), std::nullopt);
}

TEST(ProjectShortcutsTest, TheTreeStartsAtTheHomeForTheUsersFoldersElseAtTheDrive) {
  const std::vector<fs::path> drives = {"/", "/media/u/MI USB", "/home"};
  // A folder at or below the home starts there, even when the path has to be normalised first, as
  // with "..". Another user's folder falls to its drive "/home", and "/srv/fotos" to "/".
  const struct {
    const char* folder;
    const char* root;
  } cases[] = {{"/home/u/Documentos/Mis proyectos photobook", "/home/u"},
               {"/home/u", "/home/u"},
               {"/home/u/../u/fotos", "/home/u"},
               {"/home/ana/fotos", "/home"},
               {"/media/u/MI USB/pedidos", "/media/u/MI USB"},
               {"/srv/fotos", "/"}};
  for (const auto& c : cases)
    EXPECT_EQ(TProjectShortcuts::TreeRoot(c.folder, "/home/u", drives), fs::path(c.root))
        << c.folder;
  // With neither a home nor drives the root is still "/".
  EXPECT_EQ(TProjectShortcuts::TreeRoot("/srv/fotos", "", {}), fs::path("/"));
}

TEST(ProjectShortcutsTest, TheRecentListFollowsTheTemporaryFolderDirectly) {
  // The name is appended as text with no separator, so the list lies beside the temporary folder,
  // not inside it.
  EXPECT_EQ(TProjectShortcuts::MruFile("/home/u/.photobook.tmp"),
            fs::path("/home/u/.photobook.tmpMRU.dat"));
}

}  // namespace
}  // namespace shell
