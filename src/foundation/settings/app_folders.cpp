/*
 * Finds the program's folders from the XDG variables, the user-dirs.dirs file and the path of the
 * running executable. GetSpecialFolderPath maps folder numbers to such places, and the user,
 * shared and work folders build on the same helpers. The executable and work folders are held in
 * optionals, filled on first use or by their setters. GetTempDir starts from the work folder at
 * each call, so it follows SetWorkDir.
 */
#include "foundation/settings/app_folders.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "platform/name_case.h"
#include "platform/program_info.h"

namespace foundation {
namespace fs = std::filesystem;
namespace {

// Guards the two optionals below. It is not recursive, so code that runs under it must not call
// ExecutableDir, WorkDir or a setter.
std::mutex gMutex;
std::optional<fs::path> gExecutableDir;
std::optional<fs::path> gWorkBase;

fs::path ExecutablePath() {
  std::error_code error;
  // A failed read of the link gives an empty path, and with it an empty folder and application
  // name.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe;
}

fs::path HomeDir() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? fs::path(home) : fs::path("/");
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback.
fs::path XdgBaseDir(const char* variable, const fs::path& fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && fs::path(value).is_absolute()) return value;
  return HomeDir() / fallback;
}

fs::path XdgConfigHome() { return XdgBaseDir("XDG_CONFIG_HOME", ".config"); }

// A user folder from user-dirs.dirs (XDG_PICTURES_DIR="$HOME/Pictures"); the fallback when the
// file or the line is missing or malformed.
fs::path XdgUserDir(const std::string& name, const fs::path& fallback) {
  std::ifstream dirs(XdgConfigHome() / "user-dirs.dirs");
  const std::string prefix = name + "=\"";
  std::string line;
  while (std::getline(dirs, line)) {
    // The prefix already ends in a quote, so the size test makes sure that the closing quote is a
    // second one.
    if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"')
      continue;
    // For XDG_MUSIC_DIR="$HOME/Music" the line has 27 characters and the prefix 15, which leaves
    // 27 - 15 - 1 = 11 for the value; dropping the 6 of "$HOME/" gives "Music".
    const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.starts_with("$HOME/")) return HomeDir() / value.substr(6);
    if (value == "$HOME") return HomeDir();
    // A relative value is passed over and the search goes on with the next line.
    if (fs::path(value).is_absolute()) return value;
  }
  return fallback;
}

fs::path StartWorkBase() {
  return PathWithBackslash(TAppFolders::GetSpecialFolderPath(sfProfile) /
                           TAppFolders::GetApplicationName());
}

}  // namespace

fs::path TAppFolders::ExecutableDir() {
  std::lock_guard lock(gMutex);
  if (!gExecutableDir) gExecutableDir = ExecutablePath().parent_path();
  return *gExecutableDir;
}

void TAppFolders::SetExecutableDir(const fs::path& folder) {
  std::lock_guard lock(gMutex);
  gExecutableDir = folder;
}

std::string TAppFolders::GetApplicationName() {
  std::string name = ExecutablePath().filename().string();
  // The size test keeps a file named just ".exe" from becoming an empty name.
  if (name.size() > 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".exe"))
    name.resize(name.size() - 4);
  return name;
}

fs::path TAppFolders::GetSpecialFolderPath(int folderId) {
  switch (folderId) {
    case sfDesktop:
    case sfDesktopDirectory:
      return XdgUserDir("XDG_DESKTOP_DIR", HomeDir() / "Desktop");
    case sfDocuments:
      return XdgUserDir("XDG_DOCUMENTS_DIR", HomeDir());
    case sfMusic:
      return XdgUserDir("XDG_MUSIC_DIR", HomeDir());
    case sfVideos:
      return XdgUserDir("XDG_VIDEOS_DIR", HomeDir());
    case sfPictures:
      return XdgUserDir("XDG_PICTURES_DIR", HomeDir());
    case sfAppData:
    case sfProfile:
      return XdgConfigHome();
    case sfLocalAppData:
      return XdgBaseDir("XDG_DATA_HOME", ".local/share");
  }
  return {};
}

fs::path TAppFolders::GetUserAppDir() {
  // Worked out once per process, so later changes to the environment do not move this folder.
  static const fs::path userAppDir = StartWorkBase();
  return userAppDir;
}

fs::path TAppFolders::GetSharedUserDir() { return XdgConfigHome() / platform::ApplicationName(); }

fs::path TAppFolders::GetSharedCacheDir() {
  return XdgBaseDir("XDG_CACHE_HOME", ".cache") / platform::ApplicationName();
}

fs::path TAppFolders::WorkDir() {
  std::lock_guard lock(gMutex);
  // Runs with gMutex held, so GetUserAppDir and what it calls must not lock it.
  if (!gWorkBase) gWorkBase = GetUserAppDir();
  return *gWorkBase;
}

fs::path TAppFolders::GetTempDir() {
  // The suffix joins the text of the path, not a new component: /a/b becomes /a/b.tmp, while /a/b/
  // becomes /a/b/.tmp.
  fs::path temp = WorkDir().native() + ".tmp";
  TUtil::CollapseDoubleBackslashes(temp);
  std::error_code error;
  // A failure is not reported: the path is returned even when the folder could not be made.
  fs::create_directories(temp, error);
  return temp;
}

void TAppFolders::SetWorkDir(const fs::path& base) {
  std::lock_guard lock(gMutex);
  gWorkBase = base;
}

}  // namespace foundation
