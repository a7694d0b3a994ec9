#pragma once

#include <filesystem>
#include <string>

namespace shell {

// The user's projects folder, "Mis proyectos " + application name in the documents folder,
// with the "desktop.ini" that gives it its icon (written once, never rewritten).
class TProjectsFolder {
 public:
  // Creates the folder with its parents; failures are left to the first save in it.
  static std::filesystem::path Ensure(const std::filesystem::path& documentsDir,
                                      const std::string& applicationName,
                                      const std::filesystem::path& executableDir);
  static std::string DesktopIni(const std::string& applicationName,
                                const std::filesystem::path& executableDir);
};

}  // namespace shell
