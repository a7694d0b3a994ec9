#pragma once

#include <filesystem>

#include "foundation/util/singleton.h"

namespace foundation {

// The per-user switch of the editor's informational alerts: [DIPI] ENABLED of
// "config_perm.ini" in the per-user folder. Read and written at every call; nothing is cached.
class TDirsAndFilesConfig : public TSingleton {
 public:
  // The program's folders: the executable's and the per-user one.
  TDirsAndFilesConfig();
  TDirsAndFilesConfig(std::filesystem::path executableDir, std::filesystem::path userDir);

  static TDirsAndFilesConfig& GetInstance();

  // Moves a "config_perm.ini" left beside the executable by older versions into the per-user
  // folder first. True when the file or the key is missing.
  bool GetAlertsEnabled() const;
  // A failure to write (a missing folder, say) is ignored.
  void SetAlertsEnabled(bool enabled) const;

  std::filesystem::path UserFile() const;

 private:
  void MoveOldFile() const;

  std::filesystem::path FExecutableDir;
  std::filesystem::path FUserDir;
};

}  // namespace foundation
