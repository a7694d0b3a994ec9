#pragma once

#include <filesystem>
#include <string>

namespace foundation {

// Shell folder ids that callers pass to GetSpecialFolderPath; they map to the XDG folders.
enum TShellFolder : int {
  sfDesktop = 0x0000,
  sfDocuments = 0x0005,
  sfMusic = 0x000D,
  sfVideos = 0x000E,
  sfDesktopDirectory = 0x0010,
  sfAppData = 0x001A,
  sfLocalAppData = 0x001C,
  sfPictures = 0x0027,
  sfProfile = 0x0028,  // the user's profile folder: the XDG config folder
};

// The folders of the application: the installation, the per-user folder and the work base.
// Unit-wide values; the package code uses them from one thread at a time.
class TAppFolders {
 public:
  // The running executable's folder (the installation's bin/), or the one set for tests and
  // tools.
  static std::filesystem::path ExecutableDir();
  static void SetExecutableDir(const std::filesystem::path& folder);

  // The executable's file name without ".exe" when it has that extension.
  static std::string GetApplicationName();

  // The XDG folder of a shell folder id; empty for an id without one.
  static std::filesystem::path GetSpecialFolderPath(int folderId);

  // The profile folder / application name, with a trailing separator; fixed at first use.
  static std::filesystem::path GetUserAppDir();

  // The profile folder / the installation's application name ("photobook"), the same for every
  // program and tool of the installation: the per-user files they share live here.
  static std::filesystem::path GetSharedUserDir();
  // $XDG_CACHE_HOME (else ~/.cache) / the installation's application name.
  static std::filesystem::path GetSharedCacheDir();

  // The work base, followed directly by ".tmp"; created with its parents on every call.
  static std::filesystem::path GetTempDir();
  // The work base: the user application folder until SetWorkDir replaces it.
  static std::filesystem::path WorkDir();
  // Replaces the work base (the user application folder at start-up).
  static void SetWorkDir(const std::filesystem::path& base);
};

}  // namespace foundation
